// The settings export on "Save Datas": edge-triggered on exactly 1.0, the settings block in the
// data file, the generator's settings file and the check file beside the generator.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "designer_rig.h"

namespace vorlane::test::designer {
namespace {

TEST(DesignerExport, OneExportPerRisingStepToExactlyOne) {
    DesignerFolder folder;
    Designer designer(folder);
    designer.run(1500);
    ASSERT_FALSE(fs::exists(folder.settingsFile()));

    // Each step: the values "Save Datas" takes, in order, then whether an export followed.
    struct Step {
        std::vector<double> values;
        bool exports;
    };
    const std::vector<Step> steps = {
        {{0.999}, false},                         // only exactly 1.0 triggers
        {{1.0}, true},                            // the rising step
        {{}, false},                              // held at 1.0 for more blocks
        {{0.5, 1.0}, false},                      // values between 0 and 1 do not re-arm
        {{0.0, 1.0}, true},                       // back to exactly 0.0, then 1.0 again
        {{0.0}, false},      {{1.0, 0.0}, true},  // a short pulse inside one block
    };
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (std::size_t i = 0; i < steps[s].values.size(); ++i)
            designer.at(designer.host.clock() + 100 + 200 * static_cast<int64_t>(i), "Save Datas", steps[s].values[i]);
        designer.run(3000);
        EXPECT_EQ(fs::exists(folder.settingsFile()), steps[s].exports) << "step " << s;
        fs::remove(folder.settingsFile());
    }
}

TEST(DesignerExport, LfoHiSawNumber33WritesTheBlockAndTheEightLines) {
    DesignerFolder folder;
    Designer designer(folder);
    designer.set("Mode", 1);
    designer.set("Wave Quality", 3);
    designer.set("TYPE", 2);
    designer.set("Wave Nbr", 33);
    designer.set("TYPE 2", 3);
    designer.set("Wave Nbr 2", 7);
    designer.set("TYPE 3", 4);
    designer.set("Wave Nbr 3", 0);

    // The module names it with the byte 0xB0; the host shows and matches it as UTF-8.
    const std::string max_n = "Max/n\xC2\xB0";

    // Pins with their settings index and a value that tells them apart.
    struct Mapping {
        std::string pin;
        int index;
        double value;
    };
    std::vector<Mapping> mappings = {
        {"Gibbs", 6, 0.25},
        {"Level", 7, 0.75},
        {"M", 8, 1.5},
        {"K", 9, 2.5},
        {max_n, 10, 16},
        {"Limit freq", 11, 18000},
        {"Gibbs mode", 12, -1},
        {"Int F1", 13, 3000},
        {"Int F2", 14, 9000},
        {"Int F1 Level", 15, 0.3},
        {"Int F2 Level", 16, 0.6},
        {"Loop Grp = 1>2>3>4", 17, 3},
        {"Loop Grp", 18, 1},
        {"No loop GRP", 19, 2},
        {"Loop Phase", 20, 1},
        {"WF1", 101, 1},
        {"WF2", 102, 1},
        {"Lo Mix WF", 105, 3.5},
        {"Hi Mix WF", 106, 7.5},
        {"Mix WF", 107, 0.4},
        {"Mix WF On", 108, 2},
        {"Global Phase", 109, 0.125},
        {"Mix WF Inv", 110, -1},
        {"Mix WF Offset", 111, 0.2},
        {"Read WF", 112, 1},
        {"All WF Offset", 113, -0.3},
        {"Multiply", 114, 1.25},
        {"Mix WF Start", 115, 0.1},
        {"Z-Crossing", 118, 1},
        {"COR Offset", 119, 1},
        {"Filter type 1", 120, 5},
        {"Filter type 2", 121, 6},
    };
    for (int g = 1; g <= 4; ++g) {
        for (int h = 1; h <= 10; ++h) {
            const int offset = 10 * (g - 1) + (h - 1);
            const std::string group = "Grp" + std::to_string(g);
            mappings.push_back({group + " H" + std::to_string(h), 21 + offset, -2.0 + 0.05 * offset});
            mappings.push_back({group + " P" + std::to_string(h), 61 + offset, 0.9 - 0.025 * offset});
        }
    }
    for (const Mapping& m : mappings) designer.set(m.pin, m.value);
    designer.run(100);  // the first pin event refreshes the preview: wave number 33
    designer.set("Save Datas", 1.0);
    designer.run(1024);

    const std::vector<float> block = readFloats(folder.dataFile());
    ASSERT_EQ(block.size(), 256u);
    EXPECT_EQ(block[0], 1.0f);
    EXPECT_EQ(block[1], 120.0f);
    EXPECT_EQ(block[2], 8192.0f);
    EXPECT_EQ(block[3], 3.0f);
    EXPECT_EQ(block[4], 2.0f);
    EXPECT_EQ(block[5], 33.0f);
    EXPECT_EQ(block[103], 3.0f);
    EXPECT_EQ(block[104], 7.0f);
    EXPECT_EQ(block[116], 4.0f);
    EXPECT_EQ(block[117], 0.0f);
    for (const Mapping& m : mappings) EXPECT_EQ(block[m.index], static_cast<float>(m.value)) << m.pin;
    for (int i = 122; i <= 253; ++i) EXPECT_EQ(block[i], 0.0f) << i;
    EXPECT_EQ(block[254], 2.0f);
    EXPECT_EQ(block[255], 127.0f);

    const std::string data = folder.dataFolder().string();
    const std::vector<std::string> settings = readLines(folder.settingsFile());
    const std::vector<std::string> expected_settings = {
        folder.dataFile().string(),
        data + "/lfo-hi/lfo-saw-33.qzw",
        data + "/lfo-hi/lfo-sqr-7.qzw",
        data + "/lfo-hi/lfo-free-0.qzw",
        "DO NOT ERASE:data.qzw",
        "File infos:",
        "Tonecaster SE GUI",
        "Version 2.1",
    };
    EXPECT_EQ(settings, expected_settings);

    const std::vector<std::string> expected_test = {
        "test ok ! ",
        expected_settings[0],
        expected_settings[1],
        folder.settingsFile().string(),
        folder.testFile().string(),
        expected_settings[2],
        expected_settings[3],
    };
    EXPECT_EQ(readLines(folder.testFile()), expected_test);
    EXPECT_TRUE(folder.leftovers().empty());
}

// The target's number is "Wave Nbr off" unless it is -1, else "Wave Nbr", as of the last refresh.
TEST(DesignerExport, TargetNumberComesFromTheLastRefresh) {
    struct Case {
        int preset;
        int user;
        const char* target;
    };
    for (const Case& c : {Case{7, 200, "/osc-med/osc-sine-7.qzw"}, Case{-1, 200, "/osc-med/osc-sine-200.qzw"}}) {
        DesignerFolder folder;
        Designer designer(folder);
        designer.set("Wave Nbr off", c.preset);
        designer.set("Wave Nbr", c.user);
        designer.run(100);
        designer.set("Save Datas", 1.0);
        designer.run(1024);
        const auto lines = readLines(folder.settingsFile());
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], folder.dataFolder().string() + c.target) << "preset " << c.preset;
        EXPECT_EQ(readFloats(folder.dataFile())[5], static_cast<float>(c.preset != -1 ? c.preset : c.user));
    }
}

TEST(DesignerExport, ChangedWaveNbrWaitsForAPreviewRefresh) {
    DesignerFolder folder;
    Designer designer(folder);
    designer.set("Wave Nbr", 200);
    designer.run(100);
    designer.set("Wave Nbr", 150);  // "PC On" 0: no refresh
    designer.at(designer.host.clock() + 10, "Save Datas", 1.0);
    designer.at(designer.host.clock() + 20, "Save Datas", 0.0);
    designer.run(1024);
    EXPECT_EQ(readLines(folder.settingsFile()).at(1), folder.dataFolder().string() + "/osc-med/osc-sine-200.qzw");

    designer.set("See & Listen", 1);  // refresh: now 150
    designer.at(designer.host.clock() + 10, "Save Datas", 1.0);
    designer.run(1024);
    EXPECT_EQ(readLines(folder.settingsFile()).at(1), folder.dataFolder().string() + "/osc-med/osc-sine-150.qzw");
}

TEST(DesignerExport, MissingDataFileWritesNothing) {
    DesignerFolder folder;
    fs::remove(folder.dataFile());
    Designer designer(folder);
    designer.run(100);
    designer.set("Save Datas", 1.0);
    designer.run(1024);
    EXPECT_FALSE(fs::exists(folder.dataFile()));
    EXPECT_FALSE(fs::exists(folder.settingsFile()));
    EXPECT_FALSE(fs::exists(folder.testFile()));
    EXPECT_EQ(designer.lastRefresh().status, "data.qzw path error!");
}

// A waveform outside its list names no file: the line holds the data folder alone, never a
// stale name from an earlier export.
TEST(DesignerExport, WaveformOutsideItsListFormsNoName) {
    DesignerFolder folder;
    Designer designer(folder);
    designer.set("TYPE 2", 2);
    designer.run(100);
    designer.set("Save Datas", 1.0);
    designer.run(1024);
    EXPECT_EQ(readLines(folder.settingsFile()).at(2), folder.dataFolder().string() + "/osc-med/osc-saw-255.qzw");

    designer.set("TYPE 2", 9);
    designer.set("Save Datas", 0.0);
    designer.at(designer.host.clock() + 10, "Save Datas", 1.0);
    designer.run(1024);
    EXPECT_EQ(readLines(folder.settingsFile()).at(2), folder.dataFolder().string());
}

// "Exe Path" must name the generator program: any other text would place the two files under a
// name cut from it, beside the folder meant. Then neither is written and the status says why;
// the settings block still goes into the data file.
TEST(DesignerExport, ExePathThatNamesNoProgramWritesNeitherFile) {
    DesignerFolder folder;
    const fs::path program = folder.programFolder();
    const std::string cut = program.string() + "/QzTonecaster.ex";
    for (const std::string& exe_path : {cut, program.string() + "QzTonecaster.exe", std::string("QzTonecaster.exe"),
                                        program.string() + "/QzTonecaster.exe.bak", std::string()}) {
        Designer designer(folder);
        designer.host.set("d.Exe Path", exe_path);
        designer.run(100);
        designer.set("Save Datas", 1.0);
        designer.run(1024);
        EXPECT_FALSE(fs::exists(folder.settingsFile())) << exe_path;
        EXPECT_FALSE(fs::exists(folder.testFile())) << exe_path;
        EXPECT_FALSE(fs::exists(program.parent_path() / (program.filename().string() + "QzTonecaster.ini")))
            << exe_path;
        EXPECT_FALSE(fs::exists(program.parent_path() / (program.filename().string() + "test-ini.txt"))) << exe_path;
        EXPECT_EQ(readFloats(folder.dataFile()).size(), 256u) << exe_path;
        const auto refreshes = designer.refreshes();
        ASSERT_EQ(refreshes.size(), 2u) << exe_path;
        EXPECT_EQ(refreshes[1].status, "Exe Path must end in /QzTonecaster.exe") << exe_path;
        EXPECT_EQ(refreshes[1].bytes, refreshes[0].bytes) << "the picture stays";
    }
    EXPECT_TRUE(folder.leftovers().empty());

    Designer designer(folder);  // the proper path, as the rig sets it: both files
    designer.run(100);
    designer.set("Save Datas", 1.0);
    designer.run(1024);
    EXPECT_TRUE(fs::exists(folder.settingsFile()));
    EXPECT_TRUE(fs::exists(folder.testFile()));
    EXPECT_EQ(designer.refreshes().size(), 1u) << "no status beyond the first refresh";
}

// The disk fills up while the settings are exported (a file-size limit on a child process):
// whichever file cannot be written whole keeps its earlier content, and no temporary file
// stays. The program folder is reached through a link with a long name, so the settings file
// (four full paths) is larger than the 1024-byte settings block.
TEST(DesignerExport, AFullDiskKeepsTheEarlierFiles) {
    struct Case {
        const char* what;
        rlim_t limit;
        bool block_written;
    };
    for (const Case& c :
         {Case{"nothing fits", 512, false}, Case{"the block fits, the settings file not", 1100, true}}) {
        DesignerFolder folder;
        const fs::path link = folder.programFolder().parent_path() / std::string(250, 'l');
        fs::create_directory_symlink(folder.programFolder(), link);
        const std::vector<float> earlier_block(256, 5.0f);
        writeFloatFile(folder.dataFile(), earlier_block);
        for (const fs::path& path : {folder.settingsFile(), folder.testFile()}) std::ofstream(path) << "earlier\n";

        const pid_t child = fork();
        if (child == 0) {
            const rlimit limit{c.limit, c.limit};
            signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
            Designer designer(folder);
            designer.host.set("d.Datas Path", (link / "Qz-Vorlane-Datas" / "data.qzw").string());
            designer.host.set("d.Exe Path", (link / "QzTonecaster.exe").string());
            designer.run(100);
            designer.set("Save Datas", 1.0);
            designer.run(1024);
            _exit(0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
        const std::vector<float> block = readFloats(folder.dataFile());
        ASSERT_EQ(block.size(), 256u) << c.what;
        EXPECT_EQ(block[255], c.block_written ? 127.0f : 5.0f) << c.what;
        EXPECT_EQ(readLines(folder.settingsFile()), std::vector<std::string>{"earlier"}) << c.what;
        if (!c.block_written) {
            EXPECT_EQ(readLines(folder.testFile()), std::vector<std::string>{"earlier"}) << c.what;
        }
        EXPECT_TRUE(folder.leftovers().empty()) << c.what;
    }
}

}  // namespace
}  // namespace vorlane::test::designer
