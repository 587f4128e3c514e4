// The harmonic list, the pitch bands and the per-harmonic terms.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/harmonic/filter_kinds.h"
#include "generator/exact_sine.h"
#include "generator/harmonic_list.h"
#include "generator/harmonic_terms.h"
#include "generator/osc_band.h"
#include "generator/progress_marks.h"
#include "tests/generator/reference/default_settings.h"

namespace vorlane::generator::test {
namespace {

namespace idx = vorlane::settings;

// Amplitudes carry their group in the units digit so the order of groups can be read back.
vorlane::SettingsBlock numberedGroups() {
    vorlane::SettingsBlock b = reference::designerDefaultBlock(1);
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 10; ++j) {
            b[vorlane::groupAmplitudeIndex(g, j)] = static_cast<float>(g + 1);
            b[vorlane::groupPhaseIndex(g, j)] = 0.01f * static_cast<float>(10 * g + j + 1);
        }
    return b;
}

// The group of entry n (amplitude = group / (n + 1)).
int groupOf(const HarmonicList& list, int n) { return static_cast<int>(std::lround(list.amplitude[n] * (n + 1))); }

struct ListCase {
    int groups, loop_switch, excluded;
    int built;
    std::vector<int> first_groups;  // group of each run of ten entries from the start
};

TEST(HarmonicList, GroupsRepeatAsSet) {
    const ListCase cases[] = {
        {2, 0, 1, 4000, {1, 2, 2, 2, 2}},        // loop on, S = 1: G1, G2, G2, ...
        {0, 0, 0, 4000, {1, 2, 3, 4, 1, 2}},     // G = 0 uses all four
        {3, 0, 2, 4000, {1, 2, 3, 3, 3}},        // S = 2: the later passes hold group 3 only (G = 3)
        {4, 0, 3, 4000, {1, 2, 3, 4, 4, 4}},     // S = 3: group 4
        {1, 0, 0, 4000, {1, 1, 1}},              // the designer's default
        {3, 1, 0, 30, {1, 2, 3}},                // loop off: one pass of G groups
        {3, 0, 1, 4010, {1, 2, 3, 2, 3, 2, 3}},  // a last pass runs past 4000
        {5, 1, 0, 0, {}},                        // loop off with G outside 1..4: no entries
    };
    for (const ListCase& c : cases) {
        vorlane::SettingsBlock b = numberedGroups();
        b[idx::kLoopGroups] = static_cast<float>(c.groups);
        b[idx::kLoopSwitch] = static_cast<float>(c.loop_switch);
        b[idx::kNoLoopGroups] = static_cast<float>(c.excluded);
        const HarmonicList list = buildHarmonicList(b, readSynthesisSettings(b));
        SCOPED_TRACE("G " + std::to_string(c.groups) + " loop " + std::to_string(c.loop_switch) + " S " +
                     std::to_string(c.excluded));
        EXPECT_EQ(list.built, c.built);
        for (std::size_t run = 0; run < c.first_groups.size(); ++run)
            for (int j = 0; j < 10; ++j)
                EXPECT_EQ(groupOf(list, static_cast<int>(run) * 10 + j), c.first_groups[run])
                    << "entry " << run * 10 + j;
        for (int n = c.built; n < kHarmonicListSize; ++n) ASSERT_EQ(list.amplitude[n], 0.0f) << n;
    }
}

TEST(HarmonicList, AmplitudesFallAsOneOverNAndZeroStaysZero) {
    vorlane::SettingsBlock b = reference::designerDefaultBlock(1);
    b[vorlane::groupAmplitudeIndex(0, 0)] = 9.0f;  // clamped to 5
    b[vorlane::groupAmplitudeIndex(0, 2)] = 0.0f;
    b[vorlane::groupAmplitudeIndex(0, 3)] = -2.0f;
    const HarmonicList list = buildHarmonicList(b, readSynthesisSettings(b));
    EXPECT_EQ(list.amplitude[0], 5.0f);
    EXPECT_EQ(list.amplitude[1], 1.0f / 2.0f);
    EXPECT_EQ(list.amplitude[2], 0.0f);
    EXPECT_EQ(list.amplitude[3], -2.0f / 4.0f);
    EXPECT_EQ(list.amplitude[10], 5.0f / 11.0f);
}

TEST(HarmonicList, PhasesLoopOrStopAfterFortyEntries) {
    vorlane::SettingsBlock b = numberedGroups();
    b[idx::kLoopGroups] = 2.0f;
    b[vorlane::groupPhaseIndex(0, 0)] = -3.0f;  // clamped to -1
    const HarmonicList once = buildHarmonicList(b, readSynthesisSettings(b));
    EXPECT_EQ(once.phase[0], -1.0f);
    // Phases 0..39 are the four groups in order, whatever G.
    EXPECT_EQ(once.phase[25], b[vorlane::groupPhaseIndex(2, 5)]);
    EXPECT_EQ(once.phase[39], b[vorlane::groupPhaseIndex(3, 9)]);
    EXPECT_EQ(once.phase[40], 0.0f);

    b[idx::kLoopPhase] = 1.0f;
    const HarmonicList looped = buildHarmonicList(b, readSynthesisSettings(b));
    // G = 2: passes of G1, G2, so entry 25 is group 1 and entry 3995 group 2, harmonic 6.
    EXPECT_EQ(looped.phase[25], b[vorlane::groupPhaseIndex(0, 5)]);
    EXPECT_EQ(looped.phase[3995], b[vorlane::groupPhaseIndex(1, 5)]);
}

SynthesisSetup setupFor(const vorlane::SettingsBlock& b, const HarmonicList& list) {
    const RunSizes sizes = resolveSizes(readBlockSizes(b));
    return {&list, readSynthesisSettings(b), 0.0f, sizes.table_count, sizes.osc_length, sizes.lfo_length};
}

TEST(PitchBands, LowestFrequencyAndLimit) {
    vorlane::SettingsBlock b = reference::designerDefaultBlock(2);
    const HarmonicList list;
    b[idx::kMaxN] = 32.0f;  // every band below 5 V plays at 440 Hz
    SynthesisSetup setup = setupFor(b, list);
    EXPECT_EQ(oscBand(setup, 0).harmonics, 52);  // 23200 / 440
    EXPECT_EQ(oscBand(setup, 29).harmonics, 52);
    EXPECT_LT(oscBand(setup, 30).harmonics, 52);

    b[idx::kMaxN] = 1.0f;
    b[idx::kLimitFreq] = 10000.0f;  // above the top bands' frequencies: no harmonic at all
    setup = setupFor(b, list);
    EXPECT_EQ(oscBand(setup, 59).harmonics, 0);

    b[idx::kLimitFreq] = 1e9f;  // beyond the list: capped at its size
    setup = setupFor(b, list);
    EXPECT_EQ(oscBand(setup, 0).harmonics, kHarmonicListSize);
}

TEST(PitchBands, FilterCornersInHertzOrHarmonics) {
    vorlane::SettingsBlock b = reference::designerDefaultBlock(3);
    const HarmonicList list;
    b[idx::kIntF1] = 4400.0f;
    b[idx::kWF2] = 1.0f;
    b[idx::kIntF2] = 7.0f;
    const OscBand top = oscBand(setupFor(b, list), 59);  // 5 V: 440 Hz
    EXPECT_EQ(top.corner[0], 11.0f);                     // 4400 / 440 = 10, + 1
    EXPECT_EQ(top.corner[1], 8.0f);
    EXPECT_EQ(top.step[0], 1.5f / 11.0f);
}

TEST(HarmonicTerms, SigmaAmplitudeAndWindows) {
    EXPECT_FLOAT_EQ(terms::sigma(1, 11.0f, 1.0f), static_cast<float>(std::pow(std::cos(M_PI / 22.0), 2.0)));
    EXPECT_EQ(terms::amplitudePower(0.0f, 0.0f), 1.0f);  // K = 0: every entry has magnitude 1
    EXPECT_EQ(terms::amplitudePower(-0.25f, 0.5f), -0.5f);
    // Gibbs mode Att: (2k - Np) / Np.
    EXPECT_FLOAT_EQ(terms::gibbsFactor(3, 11.0f, -1.0f), -5.0f / 11.0f);
    EXPECT_EQ(terms::gibbsFactor(3, 11.0f, 1.0f), 1.0f);

    float s = 0.0f;
    EXPECT_NEAR(dsp::harmonic::filterWindow(0, 4, 4.0f, 0.375f, s), 0.0, 1e-12);  // a notch at F
    EXPECT_NEAR(dsp::harmonic::filterWindow(0, 8, 4.0f, 0.375f, s), 1.0, 1e-12);
    EXPECT_EQ(dsp::harmonic::filterWindow(2, 5, 4.0f, 0.375f, s), 0.0f);          // low-pass above F
    EXPECT_NEAR(dsp::harmonic::filterWindow(3, 4, 4.0f, 0.375f, s), 0.0, 1e-12);  // quad: a notch at F too
    EXPECT_GT(dsp::harmonic::filterWindow(3, 2, 4.0f, 0.375f, s), 0.8f);

    // N1: below the corner the harmonic is remembered; above it the notch recovers.
    s = 0.0f;
    dsp::harmonic::filterWindow(1, 3, 4.0f, 0.375f, s);
    EXPECT_EQ(s, 3.0f);
    const float at_corner = dsp::harmonic::filterWindow(1, 4, 4.0f, 0.375f, s);
    EXPECT_FLOAT_EQ(at_corner, 0.375f);                                    // lin(4) = 0, ramp (4 - 3) x 0.375
    EXPECT_EQ(dsp::harmonic::filterWindow(1, 12, 4.0f, 0.375f, s), 1.0f);  // ramp capped at 1
    EXPECT_EQ(s, 3.0f);

    // A kind outside the table runs "Ser N2": the quadratic shape, remembering nothing.
    for (const int kind : {-1, 7, 9}) {
        s = 2.0f;
        for (const int k : {2, 4, 7})
            EXPECT_EQ(dsp::harmonic::filterWindow(kind, k, 4.0f, 0.375f, s), dsp::harmonic::quadraticShape(k, 4.0f));
        EXPECT_EQ(s, 2.0f);
    }
}

TEST(ProgressMarks, TenPerOscTableAndTwentyToFortyPerLfoTable) {
    for (int length : {512, 2048, 4096}) {
        ProgressMarks marks(nullptr, length);
        EXPECT_EQ(marks.perTable(length), 10) << length;
    }
    EXPECT_EQ(ProgressMarks(nullptr, 512).perTable(2048), 40);
    EXPECT_EQ(ProgressMarks(nullptr, 2048).perTable(4096), 20);
    EXPECT_EQ(ProgressMarks(nullptr, 4096).perTable(8192), 20);
    EXPECT_EQ(ProgressMarks(nullptr, 0).step(), 1);  // an LFO run of a quality outside the table
}

}  // namespace
}  // namespace vorlane::generator::test

namespace vorlane::generator::test {
namespace {

TEST(ExactSine, MatchesTheLibrarySineRoundedToFloat) {
    // Every angle the HI default run meets at the first harmonics and sample steps, plus a
    // sweep of consecutive floats near multiples of pi/2, where the fallback must take over.
    long mismatches = 0;
    long checked = 0;
    auto check = [&](float a) {
        ++checked;
        if (sineToFloat(a) != static_cast<float>(std::sin(static_cast<double>(a)))) ++mismatches;
    };
    const float omega = static_cast<float>(static_cast<double>(6.2831855f) / 4096.0);
    for (int k = 1; k <= 4039; k += 7)
        for (int i = 0; i < 4096; i += 3) check(terms::harmonicAngle(0.0, i * static_cast<double>(omega), k));
    for (int n = 1; n < 16000; n += 97) {
        float a = static_cast<float>(n * M_PI / 2);
        for (int step = 0; step < 64; ++step) a = std::nextafter(a, 0.0f);
        for (int step = 0; step < 128; ++step, a = std::nextafter(a, 1e9f)) check(a);
    }
    for (float a : {0.0f, 1e-30f, 3.1415927f, 1e5f, 2e5f, NAN, INFINITY}) {
        const float expected = static_cast<float>(std::sin(static_cast<double>(a)));
        const float got = sineToFloat(a);
        EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected))) << a;
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
}

}  // namespace
}  // namespace vorlane::generator::test
