// Mix-waveform blending: the mode, the ramp across the tables, loading the sources and the
// phase rotation of a waveform 1 read from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/wave_file.h"
#include "generator/mixing.h"
#include "generator/run_settings.h"
#include "tests/generator/generator_folder.h"
#include "tests/generator/reference/default_settings.h"

namespace vorlane::generator::test {
namespace {

namespace idx = vorlane::settings;

// level belongs to the Hi end and start to the Lo end, so the end level comes first in the
// argument list. lo and hi are in volts.
vorlane::SettingsBlock mixBlock(int quality, float lo, float hi, float level, float start, float on) {
    vorlane::SettingsBlock b = reference::designerDefaultBlock(quality);
    b[idx::kLoMix] = lo;
    b[idx::kHiMix] = hi;
    b[idx::kMixLevel] = level;
    b[idx::kMixStart] = start;
    b[idx::kMixOn] = on;
    return b;
}

// Asks a single ramp object for tables 0 to tables - 1 in rising order.
std::vector<float> rampLevels(const vorlane::SettingsBlock& b, int tables) {
    MixRamp ramp(readMixSettings(b));
    std::vector<float> levels;
    for (int t = 0; t < tables; ++t) levels.push_back(ramp.levelForOscTable(t));
    return levels;
}

TEST(MixSettings, ModeFromTheLevels) {
    EXPECT_EQ(readMixSettings(mixBlock(2, 4, 6, 0.5f, 0.5f, 0)).mode, 2);  // equal levels: fixed
    EXPECT_EQ(readMixSettings(mixBlock(2, 4, 6, 0.0f, 0.0f, 1)).mode, 0);  // both 0: off
    EXPECT_EQ(readMixSettings(mixBlock(2, 4, 6, 1.0f, 0.0f, 1)).mode, 1);
    EXPECT_EQ(readMixSettings(mixBlock(2, 4, 6, 3.0f, 1.0f, 1)).mode, 2);  // 3 clamps to 1

    vorlane::SettingsBlock off = mixBlock(2, 4, 6, 0.0f, 0.0f, 1);
    off[idx::kGlobalPhase] = 0.5f;
    EXPECT_EQ(readMixSettings(off).phase_shift, 0.0f);  // no phase shift without mixing
    off[idx::kMixLevel] = 1.0f;
    // The shift is the global phase with its sign turned round, and it appears as soon as one
    // level is above 0.
    EXPECT_EQ(readMixSettings(off).phase_shift, -0.5f);

    vorlane::SettingsBlock offset = mixBlock(2, 4, 6, 1.0f, 0.0f, 1);
    offset[idx::kMixOffset] = -8.0f;
    // -8 is limited to -5 and then scaled by 0.1. The product is spelled out so that the expected
    // float is rounded the same way.
    EXPECT_EQ(readMixSettings(offset).offset, -5.0f * 0.1f);
}

TEST(MixRamp, RisesFromLoToHiOnRoundedBands) {
    // N = 60: w rounds to 0.16666667, so 4 V and 6 V fall on tables 23 and 35, not 24 and 36.
    const MixSettings mix = readMixSettings(mixBlock(2, 4, 6, 1.0f, 0.0f, 1));
    // 4 / 0.16666667 is slightly less than 24, so the fraction is cut off and 23 is left; 6 V
    // gives 35 in the same way.
    EXPECT_EQ(mix.lo, 23);
    EXPECT_EQ(mix.hi, 35);
    const std::vector<float> levels = rampLevels(mixBlock(2, 4, 6, 1.0f, 0.0f, 1), 60);
    for (int t = 0; t <= 23; ++t) EXPECT_EQ(levels[t], 0.0f) << t;
    // The slope has 35 - 23 = 12 steps. Table 24 is one step up, and table 34 stands at 11/12,
    // still below the end level.
    EXPECT_FLOAT_EQ(levels[24], 1.0f / 12.0f);
    EXPECT_LT(levels[34], 1.0f);
    for (int t = 35; t < 60; ++t) EXPECT_EQ(levels[t], 1.0f) << t;
}

// A table count far below its range makes w a tiny negative number: lo is the lowest int and
// hi 0, and hi - lo (2^31) no longer fits an int. The ramp still rises from "Mix WF Start".
TEST(MixRamp, EndsAtTheFarEndsOfIntStillGiveTheirDistance) {
    vorlane::SettingsBlock b = mixBlock(2, 10, 0, 1.0f, 0.0f, 1);
    b[idx::kTableCount] = -3.0e9f;
    const MixSettings mix = readMixSettings(b);
    EXPECT_EQ(mix.lo, std::numeric_limits<int>::min());
    EXPECT_EQ(mix.hi, 0);
    EXPECT_EQ(mix.span, 2147483648.0f);
    EXPECT_EQ(rampLevels(b, 60)[0], 0.0f);
}

// Lo is now 6 V and Hi 4 V. The level 1.0 belongs to Hi, so it holds up to table 23, and the start
// level 0.0 is reached at table 35. The bands stay in rising order and only the direction changes.
TEST(MixRamp, FallsWhenHiIsBelowLo) {
    const std::vector<float> levels = rampLevels(mixBlock(2, 6, 4, 1.0f, 0.0f, 1), 60);
    for (int t = 0; t <= 23; ++t) EXPECT_EQ(levels[t], 1.0f) << t;
    EXPECT_FLOAT_EQ(levels[24], 1.0f - 1.0f / 12.0f);
    EXPECT_GT(levels[34], 0.0f);
    for (int t = 35; t < 60; ++t) EXPECT_EQ(levels[t], 0.0f) << t;
}

// Start level 0.8, end level 0.2. There is no gradual fall: table 22 still has 0.8, and table 23,
// the first on the ramp, is already held down to 0.2.
TEST(MixRamp, CapAppliesAtOnceWhenTheEndLevelIsLower) {
    const std::vector<float> levels = rampLevels(mixBlock(2, 4, 6, 0.2f, 0.8f, 1), 60);
    EXPECT_EQ(levels[22], 0.8f);
    for (int t = 23; t < 60; ++t) EXPECT_EQ(levels[t], 0.2f) << t;
}

TEST(MixRamp, FixedAndOffKeepTheirLevel) {
    for (float level : rampLevels(mixBlock(2, 4, 6, 0.5f, 0.5f, 0), 60)) EXPECT_EQ(level, 0.5f);
}

// At level 1 nothing of the old table remains, and the inverse of -1 flips waveform 2: 0.5 becomes
// -0.5.
TEST(Blend, InvertedFullLevelReplacesTheTable) {
    MixSettings mix = readMixSettings(mixBlock(1, 4, 6, 1.0f, 1.0f, 2));
    mix.inverse = -1.0f;
    std::vector<float> table{0.1f, -0.7f, 0.3f};
    std::vector<float> other{0.5f, 0.25f, -1.0f};
    blendTable(table.data(), other.data(), 3, mix, 1.0f);
    EXPECT_EQ(table, (std::vector<float>{-0.5f, -0.25f, 1.0f}));

    mix.offset = 0.1f;  // the offset reaches waveform 2 whatever the mode
    // Mode 0 leaves the table as it was, yet blendTable still changes the second buffer in place,
    // so other[0] goes from 0.5 to 0.6. Callers must not count on that buffer staying untouched.
    mix.mode = 0;
    blendTable(table.data(), other.data(), 3, mix, 1.0f);
    EXPECT_EQ(table, (std::vector<float>{-0.5f, -0.25f, 1.0f}));
    EXPECT_EQ(other[0], 0.5f + 0.1f);
}

TEST(Rotation, ShiftsByTheGlobalPhase) {
    std::vector<float> table(512);
    // The scratch buffer is two floats longer than the table, the same margin the finishing tests
    // give finishTable.
    std::vector<float> scratch(514);
    for (int i = 0; i < 512; ++i) table[i] = static_cast<float>(i);
    const float omega = static_cast<float>(static_cast<double>(6.2831855f) / 512.0);
    rotateTable(table.data(), scratch.data(), 512, omega, -0.5f);  // a quarter period back
    int exact = 0;
    for (int i = 0; i < 512; ++i) {
        // A quarter of 512 is 128 samples, so sample 0 now holds the old sample 384. Adding 512
        // first keeps the left side of % from going negative.
        const int expected = (i + 512 - 128) % 512;
        EXPECT_LE(std::abs(table[i] - static_cast<float>(expected)), 1.0f) << i;  // truncation may land one short
        exact += table[i] == static_cast<float>(expected);
    }
    // The tolerance above would also accept a table that is one sample off throughout; asking for
    // more than 400 exact hits rules that out.
    EXPECT_GT(exact, 400);
}

// Mix sources on disk: a LOW OSC file whose table t holds value(t, i).
template <class Value>
void writeOscLow(const GeneratorFolder& folder, const std::string& name, Value value) {
    // Zeros fill whatever is not set below, and value is called once per sample with the table and
    // sample index.
    std::vector<float> file(vorlane::oscFileFloats(512, 30), 0.0f);
    file[3] = 1.0f;
    file[100] = 42.0f;  // marks the file's header
    for (int t = 0; t < 30; ++t)
        for (int i = 0; i < 512; ++i) file[vorlane::kOscTablesStart + t * 512 + i] = value(t, i);
    writeFloats(folder.wavePath(name), file);
}

const std::string kTarget = "/osc-low/osc-free-99.qzw";
const std::string kWave2 = "/osc-low/osc-saw-2.qzw";
const std::string kWave1 = "/osc-low/osc-tri-1.qzw";

// First waveform 1 is synthesised and only waveform 2 is missing; then, in the same folder, both
// are to be read and both are missing. Neither case stops the program from reporting and going on.
TEST(MixSources, LinesAndHeaderWhenSourcesAreMissing) {
    GeneratorFolder folder;
    vorlane::SettingsBlock b = mixBlock(1, 4, 6, 0.5f, 0.5f, 2);
    b[130] = 9.0f;  // outside the copied ranges
    folder.writeBlock(b);
    folder.writeSettings(kTarget, kWave2, kWave1);
    const RunResult synthesised = folder.runProgram();
    EXPECT_NE(synthesised.console.find("\n\nMIX WF ON -> Mix WF waveform 1 = current setting\n"
                                       "MIX-WF ON -> ERROR: Mix WF waveform 2, no file\n\n\nPlease wait !\n"),
              std::string::npos);
    EXPECT_EQ(synthesised.status, 0);  // blended half-way toward silence
    const std::vector<float> file = readFloats(folder.wavePath(kTarget));
    for (int i = 0; i < 256; ++i) {
        // With mixing on, only floats 0 to 5, 103 to 121 and 254 to 255 of the block reach the
        // file's header. The rest stays 0, so the 9.0 at index 130 must not appear.
        const bool copied = i <= 5 || (i >= 103 && i <= 121) || i >= 254;
        EXPECT_EQ(file[i], copied ? b[i] : 0.0f) << i;
    }

    b[idx::kReadWF] = 1.0f;
    folder.writeBlock(b);
    const RunResult from_file = folder.runProgram();
    EXPECT_NE(from_file.console.find("MIX WF ON -> ERROR: Mix WF waveform 1, no file\n"
                                     "MIX-WF ON -> ERROR: Mix WF waveform 2, no file\n"),
              std::string::npos);
}

TEST(MixSources, WaveformOneFromAFileIsRotatedAndKeepsItsHeader) {
    GeneratorFolder folder;
    const double omega = static_cast<double>(6.2831855f) / 512.0;
    // This is a cosine. Moved back by a quarter period, 128 samples, it must read as a sine.
    writeOscLow(folder, kWave1, [&](int, int i) { return static_cast<float>(std::sin(i * omega + M_PI / 2)); });
    // A constant 0.9 would show up clearly in the result if any of waveform 2 were blended in.
    writeOscLow(folder, kWave2, [](int, int) { return 0.9f; });
    // A ramp that never starts (Lo at 10 V): every table keeps waveform 1 (level 0).
    vorlane::SettingsBlock b = mixBlock(1, 10, 10, 1.0f, 0.0f, 1);
    b[idx::kReadWF] = 1.0f;
    b[idx::kGlobalPhase] = 0.5f;  // gp = -0.5: the cosine becomes a sine
    folder.writeBlock(b);
    folder.writeSettings(kTarget, kWave2, kWave1);
    const RunResult result = folder.runProgram();
    EXPECT_NE(result.console.find("MIX WF ON -> Mix WF waveform 1 loaded!\nMIX WF ON -> Mix WF waveform 2 loaded!\n"),
              std::string::npos);
    EXPECT_EQ(result.console.find('|'), std::string::npos);  // no synthesis, no marks
    ASSERT_EQ(result.status, 0);
    const std::vector<float> file = readFloats(folder.wavePath(kTarget));
    // The marker survives, so the header was taken from a source file and not from the settings
    // block.
    EXPECT_EQ(file[100], 42.0f);
    // Neighbouring samples of this sine differ by at most about 0.0123, so 0.02 allows for a
    // rotation that lands one sample short, but not two.
    for (int t : {0, 29})
        for (int i = 0; i < 512; i += 16)
            EXPECT_NEAR(file[vorlane::kOscTablesStart + t * 512 + i], std::sin(i * omega), 0.02) << t << " " << i;
}

TEST(MixSources, OnlyTheLastTableDecidesTheOffsetCheck) {
    // Fixed level 1 replaces every table by waveform 2: flat zero tables start at 0.0, a table
    // held at 1.0 never crosses zero.
    for (int stuck : {0, 29}) {
        GeneratorFolder folder;
        writeOscLow(folder, kWave2, [&](int t, int) { return t == stuck ? 1.0f : 0.0f; });
        folder.writeBlock(mixBlock(1, 4, 6, 1.0f, 1.0f, 0));
        folder.writeSettings(kTarget, kWave2, kWave1);
        const RunResult result = folder.runProgram();
        // The same flat table fails the run when it is the last one, 29, and passes when it is the
        // first.
        EXPECT_EQ(result.status, stuck == 29 ? 1 : 0) << "table " << stuck;
        if (stuck == 0) {
            // The table that never crosses zero is written unshifted, still at 1.0.
            EXPECT_EQ(readFloats(folder.wavePath(kTarget))[vorlane::kOscTablesStart], 1.0f);
        }
    }
}

}  // namespace
}  // namespace vorlane::generator::test
