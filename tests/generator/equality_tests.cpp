// The program's fast synthesis against the plainly written loops: the same console text,
// progress marks included, and the same wave file, byte for byte, over settings that reach
// every filter kind, Gibbs Att, loop on and off, LFO, mixing and a rotated file waveform.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/wave_file.h"
#include "tests/generator/generator_folder.h"
#include "tests/generator/reference/default_settings.h"

namespace vorlane::generator::test {
namespace {

namespace idx = vorlane::settings;

// The first eight characters, "/osc-low", are cut off with substr(8) and replaced by "/lfo-low"
// for LFO cases, so both names must keep a prefix of that length.
const std::string kWave2 = "/osc-low/osc-saw-2.qzw";
const std::string kWave1 = "/osc-low/osc-tri-1.qzw";

// One row of the comparison. settings edits a fresh designer default block in place, so no case
// sees another's changes. lfo only tells the test which folder names and source layout to use; the
// program learns the mode from the block, so an LFO row must also set kMode and kTableLength
// itself. mix_files asks for both source files to be written before the runs.
struct EqualityCase {
    const char* name;
    int quality;
    std::function<void(vorlane::SettingsBlock&)> settings;
    bool lfo = false;
    bool mix_files = false;
};

// GoogleTest finds its printer hook by this name.
void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }  // NOLINT(readability-identifier-naming)

// Across the table the two arguments cover kinds 0 to 6, and 9 stands for a kind outside that
// range. Frequencies and levels are the same for each pair, so rows differ in the kinds alone.
void filters(vorlane::SettingsBlock& b, int kind1, int kind2) {
    b[idx::kFilterType1] = static_cast<float>(kind1);
    b[idx::kFilterType2] = static_cast<float>(kind2);
    b[idx::kIntF1] = 2000.0f;  // Hz: high bands reach corner harmonic 0 and rely on the memory
    b[idx::kIntF1Level] = 0.8f;
    b[idx::kWF2] = 1.0f;
    b[idx::kIntF2] = 5.0f;  // harmonics
    b[idx::kIntF2Level] = 1.0f;
}

// Fills the 40 groups with uneven but repeatable values: amplitudes between -3 and 3, phases
// between -1 and 1.
void variedGroups(vorlane::SettingsBlock& b) {
    for (int i = 0; i < 40; ++i) {
        b[idx::kGroupAmplitude + i] = static_cast<float>(std::sin(i * 1.7) * 3.0);
        b[idx::kGroupPhase + i] = static_cast<float>(std::cos(i * 0.9));
    }
    // A silent group in the middle of sounding ones; group 0 is silent as well, since sin(0) is 0.
    b[idx::kGroupAmplitude + 4] = 0.0f;
}

// Writes both mix sources in the layout the run will expect: one table of 2048 samples for an LFO,
// 30 tables of 512 for a LOW OSC file, with eight zero floats after the last table.
void writeSources(const GeneratorFolder& folder, bool lfo) {
    const int length = lfo ? 2048 : 512;
    const int tables = lfo ? 1 : 30;
    const int start = lfo ? vorlane::kLfoTableStart : vorlane::kOscTablesStart;
    for (const auto& [name, harmonic] : {std::pair{kWave2, 3}, std::pair{kWave1, 1}}) {
        std::vector<float> file(start + tables * length + 8, 0.0f);
        file[3] = 1.0f;
        // Waveform 2 gets the third harmonic and waveform 1 the first, so swapped sources would
        // change the result. The step of 0.01 per table makes a wrong table index visible. Table
        // 29 is raised by 0.29 and still spans about -0.31 to 0.89, so it keeps crossing zero.
        for (int t = 0; t < tables; ++t)
            for (int i = 0; i < length; ++i)
                file[start + t * length + i] =
                    static_cast<float>(0.6 * std::sin(2 * M_PI * harmonic * i / length + 0.3) + 0.01 * t);
        // "/osc-low/osc-saw-2.qzw" becomes "/lfo-low/osc-saw-2.qzw"; the file name itself keeps
        // its osc part.
        const std::string path = lfo ? "/lfo-low" + name.substr(8) : name;
        writeFloats(folder.wavePath(path), file);
    }
}

const EqualityCase kCases[] = {
    {"designer default", 1, [](vorlane::SettingsBlock&) {}},
    {"N1 in Hz, N2 in harmonics", 1, [](vorlane::SettingsBlock& b) { filters(b, 1, 4); }},
    {"Ser N1 and LP2, steep sigma", 1,
     [](vorlane::SettingsBlock& b) {
         filters(b, 0, 5);
         b[idx::kM] = 4.0f;  // sigma falls below 2^-26 on the top harmonics
     }},
    {"steep sigma, filters off", 1, [](vorlane::SettingsBlock& b) { b[idx::kM] = 4.0f; }},
    {"LP1 and Ser N2", 1, [](vorlane::SettingsBlock& b) { filters(b, 2, 3); }},
    {"N2 N1 and an unknown kind", 1, [](vorlane::SettingsBlock& b) { filters(b, 6, 9); }},
    {"Gibbs Att, loop off, looped phases", 1,
     [](vorlane::SettingsBlock& b) {
         variedGroups(b);
         b[idx::kGibbsMode] = -1.0f;
         b[idx::kGibbs] = 0.7f;
         b[idx::kM] = 2.5f;
         b[idx::kK] = 0.8f;
         // A value of 1 turns the loop off; the loop-on row below leaves the switch at its
         // default.
         b[idx::kLoopSwitch] = 1.0f;
         b[idx::kLoopGroups] = 3.0f;
         b[idx::kLoopPhase] = 1.0f;
         b[idx::kLevel] = 0.6f;
         filters(b, 4, 1);
     }},
    {"loop on, G 2, S 1, MED", 2,
     [](vorlane::SettingsBlock& b) {
         variedGroups(b);
         b[idx::kLoopGroups] = 2.0f;
         b[idx::kNoLoopGroups] = 1.0f;
         b[idx::kLimitFreq] = 6000.0f;
         b[idx::kGibbsMode] = -1.0f;
         b[idx::kMaxN] = 4.0f;
         b[idx::kCorOffset] = 1.0f;
     }},
    {"LFO", 1,
     [](vorlane::SettingsBlock& b) {
         variedGroups(b);
         b[idx::kMode] = 1.0f;
         b[idx::kTableLength] = 2048.0f;
         b[idx::kGibbs] = 0.4f;
         b[idx::kMaxN] = 2.0f;
     },
     true},
    {"LFO blended with a file", 1,
     [](vorlane::SettingsBlock& b) {
         b[idx::kMode] = 1.0f;
         b[idx::kTableLength] = 2048.0f;
         b[idx::kMixOn] = 1.0f;
         b[idx::kMixLevel] = 0.3f;
         b[idx::kGlobalPhase] = 0.25f;
         b[idx::kMixOffset] = 1.5f;
     },
     true, true},
    {"OSC ramp toward an inverted, offset file", 1,
     [](vorlane::SettingsBlock& b) {
         // The level climbs from 0.1 to 0.9 between 3 V and 7 V, so the two flat ends and the
         // slope between them are compared in one file.
         b[idx::kMixOn] = 1.0f;
         b[idx::kLoMix] = 3.0f;
         b[idx::kHiMix] = 7.0f;
         b[idx::kMixStart] = 0.1f;
         b[idx::kMixLevel] = 0.9f;
         b[idx::kMixInv] = -1.0f;
         b[idx::kMixOffset] = -0.5f;
         b[idx::kGlobalPhase] = -0.4f;
         filters(b, 1, 6);
     },
     false, true},
    {"rotated file waveform, centred, offset, falling, scaled", 1,
     [](vorlane::SettingsBlock& b) {
         b[idx::kMixOn] = 2.0f;
         b[idx::kMixLevel] = 0.25f;
         // Waveform 1 comes from the file, so nothing is synthesised and the comparison rests on
         // loading, rotating, blending and finishing.
         b[idx::kReadWF] = 1.0f;
         b[idx::kGlobalPhase] = 0.3f;
         b[idx::kCorOffset] = 1.0f;
         b[idx::kAllOffset] = 0.2f;
         b[idx::kZeroCrossing] = 1.0f;
         b[idx::kMultiply] = 0.75f;
     },
     false, true},
};

class FastEqualsReference : public ::testing::TestWithParam<EqualityCase> {};

// Both runs use the same folder, settings file and target, one after the other, so the first
// result must be in memory before the second run starts.
TEST_P(FastEqualsReference, SameConsoleAndSameBytes) {
    const EqualityCase& c = GetParam();
    GeneratorFolder folder;
    vorlane::SettingsBlock block = reference::designerDefaultBlock(c.quality);
    c.settings(block);
    folder.writeBlock(block);
    const std::string prefix = c.lfo ? "/lfo-" : "/osc-";
    const std::string folder_name = prefix + (c.quality == 1 ? "low" : "med");
    // folder_name is used twice, as folder and as start of the file name: "/osc-low" gives
    // "/osc-low/osc-low-free-7.qzw".
    const std::string target = folder_name + folder_name + "-free-7.qzw";
    if (c.mix_files) writeSources(folder, c.lfo);
    const std::string wave2 = c.lfo ? "/lfo-low" + kWave2.substr(8) : kWave2;
    const std::string wave1 = c.lfo ? "/lfo-low" + kWave1.substr(8) : kWave1;
    folder.writeSettings(target, wave2, wave1);

    const RunResult fast = folder.runProgram();
    const std::vector<char> fast_file = readBytes(folder.wavePath(target));
    // Without this, a reference run that wrote nothing would leave the fast file in place and the
    // comparison would pass.
    std::filesystem::remove(folder.wavePath(target));
    const RunResult slow = folder.runReference();
    const std::vector<char> slow_file = readBytes(folder.wavePath(target));

    EXPECT_EQ(fast.status, slow.status);
    EXPECT_EQ(fast.console, slow.console);
    // readBytes gives an empty vector for a missing file, so two failed runs would otherwise count
    // as equal.
    ASSERT_FALSE(slow_file.empty());
    EXPECT_EQ(fast_file.size(), slow_file.size());
    EXPECT_TRUE(fast_file == slow_file) << "the wave files differ";
}

INSTANTIATE_TEST_SUITE_P(Settings, FastEqualsReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EqualityCase>& case_info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs the names to be unique: "LP1 and Ser N2" becomes
                             // "LP1_and_Ser_N2". Two rows whose names differ only in punctuation
                             // would clash.
                             std::string name;
                             for (const char* p = case_info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace vorlane::generator::test
