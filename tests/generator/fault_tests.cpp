// The program's files under faults: a FIFO where a file is read, a NUL byte in the target's
// line, a disk that fills up while the wave file is written, and temporary files that a killed
// run left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/generator/generator_folder.h"
#include "tests/generator/reference/default_settings.h"

namespace vorlane::generator::test {
namespace {

namespace idx = vorlane::settings;
namespace fs = std::filesystem;

const std::string kTarget = "/osc-low/osc-sine-255.qzw";
const std::string kWave2 = "/osc-low/osc-saw-2.qzw";
const std::string kWave1 = "/osc-low/osc-tri-1.qzw";
const std::vector<float> kEarlier{1.0f, 2.0f, 3.0f};

// Every name in the target's folder, sorted.
std::vector<std::string> namesBesideTarget(const GeneratorFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(folder.wavePath(kTarget)).parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeDefaults(const GeneratorFolder& folder, const std::string& target = kTarget) {
    folder.writeBlock(reference::designerDefaultBlock(1));
    folder.writeSettings(target, kWave2, kWave1);
}

// A FIFO is a file that does not open: the run goes on (or stops) as it does for a missing one,
// at once, instead of waiting for a writer.
TEST(GeneratorFaults, AFifoIsAFileThatDoesNotOpen) {
    {
        GeneratorFolder folder;
        folder.writeSettings(kTarget, kWave2, kWave1);
        ASSERT_EQ(mkfifo(folder.dataFile().c_str(), 0600), 0);
        const RunResult result = folder.runProgram();
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.console.find("\n\nERROR -> bad data.qzw path!\n"), std::string::npos) << result.console;
        EXPECT_FALSE(fs::exists(folder.wavePath(kTarget)));
    }
    {
        GeneratorFolder folder;
        folder.writeBlock(reference::designerDefaultBlock(1));
        ASSERT_EQ(mkfifo((folder.root() / "prog" / "QzTonecaster.ini").c_str(), 0600), 0);
        const RunResult result = folder.runProgram();
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.console.find("\n\nERROR -> bad data.qzw path!\n"), std::string::npos) << result.console;
    }
    {
        GeneratorFolder folder;
        vorlane::SettingsBlock block = reference::designerDefaultBlock(1);
        block[idx::kMixOn] = 2.0f;
        block[idx::kMixLevel] = 0.5f;
        block[idx::kMixStart] = 0.5f;
        block[idx::kReadWF] = 1.0f;
        folder.writeBlock(block);
        folder.writeSettings(kTarget, kWave2, kWave1);
        ASSERT_EQ(mkfifo(folder.wavePath(kWave1).c_str(), 0600), 0);
        ASSERT_EQ(mkfifo(folder.wavePath(kWave2).c_str(), 0600), 0);
        const RunResult result = folder.runProgram();
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.console.find("MIX WF ON -> ERROR: Mix WF waveform 1, no file\n"
                                      "MIX-WF ON -> ERROR: Mix WF waveform 2, no file\n"),
                  std::string::npos)
            << result.console;
        EXPECT_EQ(readFloats(folder.wavePath(kTarget)).size(), 19728u);
    }
}

// The name before the NUL byte is an earlier file: it must not be opened, written or removed.
TEST(GeneratorFaults, ANulByteInTheTargetLineWritesNothing) {
    GeneratorFolder folder;
    writeDefaults(folder, kTarget + std::string(1, '\0') + ".x");
    writeFloats(folder.wavePath(kTarget), kEarlier);
    const std::vector<std::string> before = namesBesideTarget(folder);
    const RunResult result = folder.runProgram();
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find("ERROR -> cannot write the wave file "), std::string::npos) << result.console;
    EXPECT_EQ(result.console.find("*** OK ! ***"), std::string::npos);
    EXPECT_EQ(readFloats(folder.wavePath(kTarget)), kEarlier);
    EXPECT_EQ(namesBesideTarget(folder), before);
}

// The disk fills up half-way through the wave file (a file-size limit of 40 KiB on the program):
// the run fails with its usual line, the earlier file stays, no temporary file is left.
TEST(GeneratorFaults, AFullDiskKeepsTheEarlierWaveFile) {
    GeneratorFolder folder;
    writeDefaults(folder);
    writeFloats(folder.wavePath(kTarget), kEarlier);
    const std::vector<std::string> before = namesBesideTarget(folder);
    const RunResult result = folder.runProgramAs(folder.programPath(), "QzTonecaster.exe", "ulimit -f 40");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find("ERROR -> cannot write the wave file " + folder.wavePath(kTarget) + "\n"),
              std::string::npos)
        << result.console;
    EXPECT_EQ(readFloats(folder.wavePath(kTarget)), kEarlier);
    EXPECT_EQ(namesBesideTarget(folder), before);
}

// A run removes the temporary files of its target that a process no longer running left, and
// only those: one of a running process, or of another target, stays.
TEST(GeneratorFaults, ARunRemovesTemporariesAKilledRunLeft) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);

    GeneratorFolder folder;
    writeDefaults(folder);
    const fs::path wave_folder = fs::path(folder.wavePath(kTarget)).parent_path();
    const std::string stale = ".osc-sine-255-" + std::to_string(gone) + "-0.tmp";
    const std::string running = ".osc-sine-255-" + std::to_string(getpid()) + "-3.tmp";
    const std::string other = ".osc-saw-2-" + std::to_string(gone) + "-0.tmp";
    for (const std::string& name : {stale, running, other}) writeFloats((wave_folder / name).string(), kEarlier);

    ASSERT_EQ(folder.runProgram().status, 0);
    EXPECT_FALSE(fs::exists(wave_folder / stale));
    EXPECT_TRUE(fs::exists(wave_folder / running));
    EXPECT_TRUE(fs::exists(wave_folder / other));
    EXPECT_EQ(readFloats(folder.wavePath(kTarget)).size(), 19728u);
}

}  // namespace
}  // namespace vorlane::generator::test
