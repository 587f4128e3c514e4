// The program as a user runs it: console text, exit status and the files it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/wave_file.h"
#include "tests/generator/generator_folder.h"
#include "tests/generator/reference/default_settings.h"

namespace vorlane::generator::test {
namespace {

namespace idx = vorlane::settings;
namespace fs = std::filesystem;

const std::string kTarget = "/osc-low/osc-sine-255.qzw";

// The settings path does not depend on the program name: whatever name is passed, the fourth line
// expects QzTonecaster.ini in prog/. The space before the line end after the program path is part
// of the expected text.
std::string banner(const GeneratorFolder& folder, const std::string& program = "QzTonecaster.exe") {
    return "Qz-Tonecaster - TALVERNA\nVersion 2.1 SSE2 - 03 2014\n" + folder.programPath(program) + " \n" +
           (folder.root() / "prog" / "QzTonecaster.ini").string() + "\n";
}

// The second mix source comes before the first, both in the parameters and in the printed lines.
// The order follows the arguments of writeSettings, so swapping the two here would break the exact
// comparisons.
std::string pathLines(const GeneratorFolder& folder, const std::string& target, const std::string& mix2,
                      const std::string& mix1) {
    return folder.dataFile() + "\n" + folder.wavePath(target) + "\n" + folder.wavePath(mix2) + "\n" +
           folder.wavePath(mix1) + "\n";
}

// A LOW default folder: every test starts from the designer's defaults.
struct LowDefault {
    GeneratorFolder folder;
    vorlane::SettingsBlock block = reference::designerDefaultBlock(1);
    // The program reads the block and the paths from disk, so changes to block must be made before
    // this call. The two mix sources are only named, which is enough while the mix is off.
    void write(const std::string& target = kTarget) {
        folder.writeBlock(block);
        folder.writeSettings(target, "/osc-low/osc-sine-1.qzw", "/osc-low/osc-sine-2.qzw");
    }
};

TEST(GeneratorProgram, DefaultRunWritesTheWholeFileAndTellsSo) {
    LowDefault run;
    run.write();
    const RunResult result = run.folder.runProgram();
    EXPECT_EQ(result.status, 0);
    // The whole console text is compared, so one extra or missing character fails the test. The
    // 300 marks are 30 tables with 10 marks each.
    const std::string expected = banner(run.folder) +
                                 pathLines(run.folder, kTarget, "/osc-low/osc-sine-1.qzw", "/osc-low/osc-sine-2.qzw") +
                                 "\n\nMIX WF OFF -> Off or Mix WF levels=0\n\n\nPlease wait !\n" +
                                 std::string(300, '|') + "\n\n*** OK ! ***\nYour file is ready for use!\n";
    EXPECT_EQ(result.console, expected);

    const std::vector<float> file = readFloats(run.folder.wavePath(kTarget));
    ASSERT_EQ(file.size(), 19728u);  // 78912 bytes
    for (int i = 0; i < 256; ++i) EXPECT_EQ(file[i], run.block[i]) << "header float " << i;
    EXPECT_FLOAT_EQ(file[256 + 128], 1.0f);  // reference sine at a quarter period
    // The reference sine takes 512 floats after the 256 of the header, so it ends at 768.
    // Everything from there to the first table must be zero.
    for (int i = 768; i < vorlane::kOscTablesStart; ++i) ASSERT_EQ(file[i], 0.0f) << i;
    for (int t = 0; t < 30; ++t) EXPECT_EQ(file[vorlane::kOscTablesStart + t * 512], 0.0f) << "table " << t;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(file[file.size() - 1 - i], 0.0f);
    // The mix sources are named in the settings but are not expected on disk, so the target must
    // be the only entry in its folder.
    for (const auto& entry : fs::directory_iterator(fs::path(run.folder.wavePath(kTarget)).parent_path()))
        EXPECT_EQ(entry.path(), run.folder.wavePath(kTarget)) << "no temporary file left";
}

TEST(GeneratorProgram, PureSineAtTheFundamental) {
    // Loop off, one group, only its first harmonic: nH = 10, Np = 11, amplitude cos^2(pi/22).
    LowDefault run;
    // The loop starts at 1 to leave the first amplitude as it is. The other nine harmonics of the
    // group become silent but still count towards nH, which is why the sigma factor uses Np = 11
    // and the peak is about 0.9797 instead of 1.
    for (int i = 1; i < 40; ++i) run.block[idx::kGroupAmplitude + i] = 0.0f;
    // A value of 1 switches the loop off. The list then ends after one pass of ten entries; with
    // the loop on it would be filled to 4000 and Np would no longer be 11.
    run.block[idx::kLoopSwitch] = 1.0f;
    run.write();
    ASSERT_EQ(run.folder.runProgram().status, 0);
    const std::vector<float> file = readFloats(run.folder.wavePath(kTarget));
    const double amplitude = std::pow(std::cos(M_PI / 22.0), 2.0);
    for (int t : {0, 10, 20}) {  // nLimit >= 10 for these bands
        const float* table = file.data() + vorlane::kOscTablesStart + t * 512;
        // The stride of 37 shares no factor with 512, so the 14 samples checked in each table fall
        // on uneven places of the period and not just on its zeros and peaks.
        for (int i = 0; i < 512; i += 37)
            EXPECT_NEAR(table[i], amplitude * std::sin(2.0 * M_PI * i / 512.0), 2e-6)
                << "table " << t << " sample " << i;
    }
}

TEST(GeneratorProgram, LfoRunWritesItsTableWithoutTheOffsetCheck) {
    LowDefault run;
    run.block[idx::kMode] = 1.0f;
    run.block[idx::kTableLength] = 2048.0f;
    run.block[idx::kLevel] = 0.1f;
    run.block[idx::kAllOffset] = 5.0f;  // +0.5: never crosses zero; an LFO file is written anyway
    run.write("/lfo-low/lfo-sine-255.qzw");
    const RunResult result = run.folder.runProgram();
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.console.find("Please wait !\n" + std::string(40, '|') + "\n\n*** OK ! ***\n"), std::string::npos);
    const std::vector<float> file = readFloats(run.folder.wavePath("/lfo-low/lfo-sine-255.qzw"));
    // 2312 floats are the 256 of the header, one table of 2048 samples and 8 more at the end.
    // Sample 0 therefore sits at index 256, where the offset lifts it above zero.
    ASSERT_EQ(file.size(), 2312u);
    EXPECT_GT(file[256], 0.0f);
}

TEST(GeneratorProgram, LfoMaxZeroReadsAsOne) {
    LowDefault one;
    one.block[idx::kMode] = 1.0f;
    one.block[idx::kTableLength] = 2048.0f;
    one.write("/lfo-low/lfo-sine-255.qzw");
    ASSERT_EQ(one.folder.runProgram().status, 0);
    LowDefault zero;
    zero.block = one.block;
    zero.block[idx::kMaxN] = 0.0f;
    zero.write("/lfo-low/lfo-sine-255.qzw");
    ASSERT_EQ(zero.folder.runProgram().status, 0);
    std::vector<float> a = readFloats(one.folder.wavePath("/lfo-low/lfo-sine-255.qzw"));
    std::vector<float> b = readFloats(zero.folder.wavePath("/lfo-low/lfo-sine-255.qzw"));
    ASSERT_EQ(a.size(), b.size());
    // The block is copied to the start of the file, so a block index is also a file index.
    // Levelling this one float lets the next line compare all the others, header and samples
    // alike.
    b[idx::kMaxN] = a[idx::kMaxN];  // the header keeps the block as it was
    EXPECT_EQ(a, b);
}

TEST(GeneratorProgram, BadOffsetLeavesAnExistingTargetAlone) {
    LowDefault run;
    run.block[idx::kLevel] = 0.1f;
    run.block[idx::kAllOffset] = 5.0f;  // every table lies above zero
    run.write();
    // The old content is short and easy to recognise. It survives only if the offset check comes
    // before the target is touched, although the 300 marks show that the synthesis has already run
    // to its end.
    writeFloats(run.folder.wavePath(kTarget), {1.0f, 2.0f, 3.0f});
    const RunResult result = run.folder.runProgram();
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(
        result.console.find(std::string(300, '|') +
                            "\n\n*** ? ***\nBad offset value! The OSC waveform must be positive and negative...\n"),
        std::string::npos);
    EXPECT_EQ(readFloats(run.folder.wavePath(kTarget)), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(GeneratorProgram, ExistingTargetIsReplacedWhole) {
    LowDefault run;
    run.write();
    // 30000 floats are 120000 bytes, more than the 78912 of a LOW file. Writing over the start
    // without cutting the rest would leave the longer size.
    writeFloats(run.folder.wavePath(kTarget), std::vector<float>(30000, 7.0f));
    ASSERT_EQ(run.folder.runProgram().status, 0);
    EXPECT_EQ(readBytes(run.folder.wavePath(kTarget)).size(), 78912u);
}

// No block is written, so the data file is absent while the settings are readable. The four paths
// are still printed before the error, and the mix lines are not reached.
TEST(GeneratorProgram, MissingDataFile) {
    GeneratorFolder folder;
    folder.writeSettings(kTarget, "/a.qzw", "/b.qzw");
    const RunResult result = folder.runProgram();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.console,
              banner(folder) + pathLines(folder, kTarget, "/a.qzw", "/b.qzw") + "\n\nERROR -> bad data.qzw path!\n");
    EXPECT_FALSE(fs::exists(folder.wavePath(kTarget)));
}

// A missing settings file leaves no paths to print, so the banner is followed directly by the data
// file error.
TEST(GeneratorProgram, MissingSettingsFileEndsOnTheDataFile) {
    GeneratorFolder folder;
    const RunResult result = folder.runProgram();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.console, banner(folder) + "\n\nERROR -> bad data.qzw path!\n");
}

TEST(GeneratorProgram, FindsItsSettingsUnderAnySixteenCharacterName) {
    LowDefault run;
    run.write();
    // QzTonecaster.exe and QzOtherNames.exe both have sixteen characters. The folder is found by
    // cutting that many from the end of the path, so both names lead to the same settings file.
    const RunResult other = run.folder.runProgram("QzOtherNames.exe");
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.console.rfind(banner(run.folder, "QzOtherNames.exe"), 0), 0u);

    // Qz.exe has six characters, so cutting sixteen also removes the last ten of the folder path,
    // and the settings file is looked for in the wrong place.
    const RunResult shorter = run.folder.runProgram("Qz.exe");  // cuts into the folder name
    EXPECT_EQ(shorter.status, 1);
    EXPECT_NE(shorter.console.find("ERROR -> bad data.qzw path!"), std::string::npos);
}

TEST(GeneratorProgram, ProgramPathShorterThanItsNameFailsInOrder) {
    LowDefault run;
    run.write();
    // The path ./Qz has four characters, too few to cut sixteen from. It is still printed, but the
    // error takes the place of the settings line.
    const RunResult result = run.folder.runProgramAs("./Qz");  // a bare name would be a PATH lookup
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.console,
              "Qz-Tonecaster - TALVERNA\nVersion 2.1 SSE2 - 03 2014\n./Qz \n"
              "ERROR -> program path shorter than QzTonecaster.exe, cannot find QzTonecaster.ini!\n");
}

// Started by its bare name (the shell found it through PATH) from another folder, the program
// finds its own folder through /proc/self/exe; where its settings file is missing, standard
// error names the folder searched.
TEST(GeneratorProgram, ThroughPathItFindsItsOwnFolder) {
    LowDefault run;
    run.write();
    run.folder.installCopy();
    const RunResult found = run.folder.runProgramAs("QzTonecaster.exe");  // run in the folder above prog/
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.console.rfind(banner(run.folder), 0), 0u) << found.console;
    EXPECT_EQ(run.folder.errors(), "");

    // The file is removed only after the successful run, so that the same installation now fails
    // at its settings in each start below.
    fs::remove(run.folder.root() / "prog" / "QzTonecaster.ini");
    const std::string own_settings = (run.folder.root() / "prog" / "QzTonecaster.ini").string();
    // Each pair holds the path the program is started by and the settings path its message must
    // name. A relative start keeps its relative spelling there, while the searched folder is given
    // in full in all three cases.
    const std::pair<std::string, std::string> starts[] = {
        {"QzTonecaster.exe", own_settings},  // through PATH
        {run.folder.programPath(), own_settings},
        {"./prog/QzTonecaster.exe", "./prog/QzTonecaster.ini"},
    };
    for (const auto& [argv0, settings] : starts) {
        SCOPED_TRACE(argv0);
        EXPECT_EQ(run.folder.runProgramAs(argv0).status, 1);
        EXPECT_NE(run.folder.errors().find("cannot read the settings file " + settings +
                                           ": No such file or directory; searched the program's own folder " +
                                           (run.folder.root() / "prog/").string() + " "),
                  std::string::npos)
            << run.folder.errors();
    }
}

// The settings file holds full paths: a target outside the data file's folder is warned about
// on standard error, and the run goes on as before.
TEST(GeneratorProgram, TargetOutsideTheDataFolderIsWarnedAbout) {
    LowDefault run;
    // The program does not create missing folders, so this one has to exist before the run;
    // otherwise the write would fail and hide the warning being tested.
    fs::create_directories(run.folder.root() / "elsewhere");
    const std::string outside = "/../elsewhere/osc-sine-255.qzw";
    run.write(outside);
    const RunResult result = run.folder.runProgram();
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.console.find("*** OK ! ***"), std::string::npos);
    EXPECT_TRUE(fs::exists(run.folder.root() / "elsewhere" / "osc-sine-255.qzw"));
    EXPECT_NE(run.folder.errors().find("warning: the target " + run.folder.wavePath(outside) +
                                       " lies outside the folder of the data file " + run.folder.dataFile()),
              std::string::npos)
        << run.folder.errors();
}

TEST(GeneratorProgram, WindowsLineEndsInTheSettingsFile) {
    LowDefault run;
    run.folder.writeBlock(run.block);
    // write() has no parameter for the line end, so both files are written by hand here. A
    // carriage return left on a line would become part of the path, spoiling the file name and
    // showing up in the console.
    run.folder.writeSettings(kTarget, "/osc-low/osc-sine-1.qzw", "/osc-low/osc-sine-2.qzw", "\r\n");
    const RunResult result = run.folder.runProgram();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.console.find('\r'), std::string::npos);
    EXPECT_TRUE(fs::exists(run.folder.wavePath(kTarget)));
}

TEST(GeneratorProgram, TargetThatCannotBeCreatedIsNamed) {
    LowDefault run;
    run.write("/no-such-folder/osc-sine-255.qzw");
    const RunResult result = run.folder.runProgram();
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find("ERROR -> cannot write the wave file " +
                                  run.folder.wavePath("/no-such-folder/osc-sine-255.qzw") + "\n"),
              std::string::npos);
    EXPECT_EQ(result.console.find("*** OK ! ***"), std::string::npos);
}

TEST(GeneratorProgram, ModeOtherThanOscOrLfoWritesNothing) {
    LowDefault run;
    run.block[idx::kMode] = 2.0f;
    run.write();
    const RunResult result = run.folder.runProgram();
    EXPECT_EQ(result.status, 1);
    // The last 15 characters are exactly this text with its two line ends, so neither marks nor a
    // closing message may follow it.
    EXPECT_EQ(result.console.substr(result.console.size() - 15), "\nPlease wait !\n");
    EXPECT_FALSE(fs::exists(run.folder.wavePath(kTarget)));
}

TEST(GeneratorProgram, QualityOutsideTheTableKeepsTheBlockSizesWhenTheyFit) {
    LowDefault fits;
    fits.block[idx::kQuality] = 7.0f;  // N 30 and L 512 from the block
    fits.write();
    const RunResult ok = fits.folder.runProgram();
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(readBytes(fits.folder.wavePath(kTarget)).size(), 78912u);

    LowDefault too_long;
    // Quality 0 is outside the table as well, so the length of 100000 comes from the block, and
    // the run must stop with an error instead of filling buffers that are too small.
    too_long.block[idx::kQuality] = 0.0f;
    too_long.block[idx::kTableLength] = 100000.0f;
    too_long.write();
    const RunResult bad = too_long.folder.runProgram();
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.console.find("ERROR -> table sizes in data.qzw do not fit the wave buffers!\n"), std::string::npos);
}

TEST(GeneratorProgram, ExcludedGroupsOutsideTheirRangeStillEnd) {
    LowDefault run;
    // The default uses one group. If nine were really left out of the later passes, each pass
    // would add no entries and the list would never reach 4000, so a run that ends is itself the
    // result tested.
    run.block[idx::kNoLoopGroups] = 9.0f;  // read as 0: the list fills and the run ends
    run.write();
    EXPECT_EQ(run.folder.runProgram().status, 0);
}

}  // namespace
}  // namespace vorlane::generator::test
