// Known results of the modes, checked on the plug-in directly (not through the reference): gains
// at zero frequency, band-pass and high-pass modes settling to 0, the cutoff clamps, the mixes
// of Hq and SvLp, the Rsv gains, RsvBr without Res.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "tests/filter/filter_rig.h"

namespace {

using vorlane::test::filter::FilterRig;
using vorlane::test::filter::Signals;

// Serves both as the rig's rate and as the rate given to sineAt, so a tone keeps its stated
// frequency at the speed the filters run at.
constexpr double kRate = 48000;

// One filter in `mode` over the signals; its output.
std::vector<float> runMode(const Signals& signals, int mode) {
    // A new rig for each call, so two runs that are compared sample by sample both start from a
    // new filter instance.
    FilterRig rig(signals, kRate);
    rig.addFilter("f", mode);
    rig.run();
    return rig.out("f");
}

// Several modes over the same signals, each in its own instance.
std::vector<std::vector<float>> runModes(const Signals& signals, const std::vector<int>& modes) {
    FilterRig rig(signals, kRate);
    // The same numbered name is used to add a filter and to read it back, so outs[i] belongs to
    // modes[i].
    for (std::size_t i = 0; i < modes.size(); ++i) rig.addFilter(vorlane::test::filter::numbered("f", i), modes[i]);
    rig.run();
    std::vector<std::vector<float>> outs;
    for (std::size_t i = 0; i < modes.size(); ++i) outs.push_back(rig.out(vorlane::test::filter::numbered("f", i)));
    return outs;
}

// A moving input for the sample-exact comparisons: a 220 Hz sine plus a square wave that flips
// every 200 samples (120 Hz at kRate), while the cutoff rises in a straight line from 0.2 towards
// 0.9. With length 5000, sample 2500 gets cutoff 0.2 + 0.7 · 0.5 = 0.55. Res is held at `res` and
// the last signal at 0.
Signals sweep(std::size_t length, float res) {
    return vorlane::test::filter::makeSignals(
        length,
        [](std::size_t n) {
            return vorlane::test::filter::sineAt(220.0, kRate, n, 0.5) + (n % 400 < 200 ? 0.2f : -0.2f);
        },
        [length](std::size_t n) { return 0.2f + 0.7f * static_cast<float>(n) / static_cast<float>(length); },
        [res](std::size_t) { return res; }, [](std::size_t) { return 0.0f; });
}

TEST(FilterWorkedResults, UnityGainAtZeroFrequencyWithoutResonance) {
    const std::vector<int> modes = {vorlane::test::filter_reference::kNoRes, vorlane::test::filter_reference::kLP18,
                                    vorlane::test::filter_reference::kLoM};
    // Input 1, cutoff 0.5 and Res 0 for 6000 samples, 125 ms at kRate. The last sample is taken as
    // the settled value, so the run has to be long enough for the slowest mode listed.
    const auto outs = runModes(vorlane::test::filter::constantSignals(6000, 1.0f, 0.5f, 0.0f), modes);
    for (std::size_t i = 0; i < modes.size(); ++i)
        EXPECT_NEAR(outs[i].back(), 1.0f, 1e-5)
            << vorlane::test::filter_reference::kModeNames[static_cast<std::size_t>(modes[i])];
}

TEST(FilterWorkedResults, HighPassAndBandPassModesSettleToZeroOnAConstant) {
    const std::vector<int> modes = {vorlane::test::filter_reference::kBP18a, vorlane::test::filter_reference::kBP18b,
                                    vorlane::test::filter_reference::kBP12a, vorlane::test::filter_reference::kBP12b,
                                    vorlane::test::filter_reference::kBP6a,  vorlane::test::filter_reference::kBP6b,
                                    vorlane::test::filter_reference::kHP,    vorlane::test::filter_reference::kSvBp,
                                    vorlane::test::filter_reference::kHpCS,  vorlane::test::filter_reference::kBpCS,
                                    vorlane::test::filter_reference::kRsvHp, vorlane::test::filter_reference::kRsvBp};
    const auto outs = runModes(vorlane::test::filter::constantSignals(20000, 1.0f, 0.5f, 0.5f, 0.5f), modes);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const char* name = vorlane::test::filter_reference::kModeNames[static_cast<std::size_t>(modes[i])];
        // A mode that never gave any output would also end at 0, so it must first rise above 0.05
        // for the zero at the end to mean anything.
        EXPECT_GT(std::fabs(*std::max_element(outs[i].begin(), outs[i].end())), 0.05f) << name << " responds at first";
        EXPECT_NEAR(outs[i].back(), 0.0f, 1e-4) << name;
    }
}

TEST(FilterWorkedResults, LP12AtRes2IsSilent) {
    const auto out = runMode(sweep(3000, 2.0f), vorlane::test::filter_reference::kLP12);
    // The zero is exact, without a tolerance, and ASSERT stops at the first sample that breaks it
    // instead of reporting up to 3000 failures.
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST(FilterWorkedResults, HqAtRes0IsTheCleanLadderAlone) {
    const auto outs =
        runModes(sweep(5000, 0.0f), {vorlane::test::filter_reference::kHq, vorlane::test::filter_reference::kNoRes});
    // firstDifference gives the index of the first unequal sample, or the length when there is
    // none, so a result equal to size() means identical output.
    EXPECT_EQ(vorlane::test::filter::firstDifference(outs[0], outs[1]), outs[0].size());
    // The same sweep at Res 0.3 must part from the plain ladder; otherwise the match above could
    // come from Hq not reacting to Res at all.
    const auto resonant = runMode(sweep(5000, 0.3f), vorlane::test::filter_reference::kHq);
    EXPECT_NE(vorlane::test::filter::firstDifference(resonant, outs[1]), resonant.size());
}

// Above its clamp a mode runs exactly as at the clamp; just below it, differently. (Res is high
// so that the state-variable limits of "m_QZ-SV-res" do not hide the cutoff.)
struct ClampCase {
    int mode;
    float limit;  // the highest Cutoff that still changes the sound
};

class FilterCutoffClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(FilterCutoffClamp, CutoffAboveTheClampActsAsTheClamp) {
    const ClampCase c = GetParam();
    // Builds signals that differ only in the cutoff, so a difference between two runs can come
    // from nothing else. The 3000 Hz tone, Res 0.95 and the last signal at 0.7 are the same in
    // each run.
    auto at = [](float cutoff) {
        return vorlane::test::filter::makeSignals(
            3000, [](std::size_t n) { return vorlane::test::filter::sineAt(3000.0, kRate, n, 0.5); },
            [cutoff](std::size_t) { return cutoff; }, [](std::size_t) { return 0.95f; },
            [](std::size_t) { return 0.7f; });
    };
    const auto at_limit = runMode(at(c.limit), c.mode);
    // The two checks bracket the clamp: output unchanged 0.4 above the limit puts it no higher
    // than the limit, and output changed 0.05 below puts it above that point. For kNoRes (limit
    // 0.99) the runs at 1.39 and 0.99 must match while the one at 0.94 differs.
    EXPECT_EQ(vorlane::test::filter::firstDifference(runMode(at(c.limit + 0.4f), c.mode), at_limit), at_limit.size());
    EXPECT_NE(vorlane::test::filter::firstDifference(runMode(at(c.limit - 0.05f), c.mode), at_limit), at_limit.size());
}

// Each entry becomes a test of its own, so one mode with a wrong limit does not hide the others.
// The limit is in units of the Cutoff pin.
INSTANTIATE_TEST_SUITE_P(Modes, FilterCutoffClamp,
                         ::testing::Values(ClampCase{vorlane::test::filter_reference::kNoRes, 0.99f},
                                           ClampCase{vorlane::test::filter_reference::kHq, 0.99f},
                                           ClampCase{vorlane::test::filter_reference::kHqM, 0.99f},
                                           ClampCase{vorlane::test::filter_reference::kLoM, 0.99f},
                                           ClampCase{vorlane::test::filter_reference::kLP18, 1.039f},
                                           ClampCase{vorlane::test::filter_reference::kBP6b, 1.039f},
                                           ClampCase{vorlane::test::filter_reference::kHP, 1.039f},
                                           ClampCase{vorlane::test::filter_reference::kMg, 1.04f},
                                           ClampCase{vorlane::test::filter_reference::kLP18Sat, 1.039f},
                                           ClampCase{vorlane::test::filter_reference::kSvLp, 1.0f},
                                           ClampCase{vorlane::test::filter_reference::kLpCS, 0.9f},
                                           ClampCase{vorlane::test::filter_reference::kHpCS, 0.9f},
                                           ClampCase{vorlane::test::filter_reference::kBpCS, 0.9f},
                                           ClampCase{vorlane::test::filter_reference::kRsvBr, 0.93f},
                                           ClampCase{vorlane::test::filter_reference::kSynthi, 1.054f}));

// Each oversampling filter passes 0.98·Σb/(1 + Σa) at zero frequency; Mgd* at Res 0 is a plain
// ladder between them, so a constant 1 settles at the square of that, about 0.9248.
TEST(FilterWorkedResults, MgdStarAtRes0SettlesAtTheOversamplingFiltersGainSquared) {
    const double b = 0.00312097 * 64.0;
    // At zero frequency each delayed sample equals the current one, so the feedback coefficients
    // simply add up, signs included.
    const double a = 1.0 - 2.7638726 + 4.4769044 - 4.6205797 + 3.1924593 - 1.3892148 + 0.3078565;
    // In numbers: b is about 0.19974 and a about 0.20355, so the gain is about 0.96165 and its
    // square about 0.92478.
    const double gain = 0.98 * b / a;
    const auto out =
        runMode(vorlane::test::filter::constantSignals(8000, 1.0f, 0.6f, 0.0f), vorlane::test::filter_reference::kMgd);
    EXPECT_NEAR(out.back(), gain * gain, 2e-4);
    EXPECT_NEAR(out.back(), 0.9248, 1e-4);
}

// "SVF Poles" 0 is one two-pole section (LpCS has the same section at Res 0 below its clamp), 1 the
// four-pole cascade (two LpCS in a row), 0.5 their average: exactly the crossfade of the two.
TEST(FilterWorkedResults, SvLpPolesCrossfadeFromTwoPolesToFour) {
    for (float poles : {0.0f, 0.5f, 1.0f}) {
        FilterRig rig(vorlane::test::filter::makeSignals(
                          4000, [](std::size_t n) { return vorlane::test::filter::sineAt(700.0, kRate, n, 0.5); },
                          [](std::size_t) { return 0.7f; }, [](std::size_t) { return 0.0f; },
                          [poles](std::size_t) { return poles; }),
                      kRate);
        rig.addFilter("sv", vorlane::test::filter_reference::kSvLp);
        rig.addFilter("two", vorlane::test::filter_reference::kLpCS);
        // Added through the host by hand because its input is the output of "two", not the source
        // signal. It needs the same moving cutoff connection as the rest, and its own recording so
        // that it can be read back below.
        rig.host.add("four", vorlane::test::filter::kModule);
        rig.host.set("four.Mode", vorlane::test::filter_reference::kLpCS);
        rig.host.connect("two.Out", "four.In");
        rig.host.connect("src-cutoff.Out", "four.Cutoff");
        rig.host.record("four.Out");
        rig.run();
        const auto& sv = rig.out("sv");
        const auto& two = rig.out("two");
        const auto& four = rig.out("four");
        if (poles == 0.0f) {
            EXPECT_EQ(vorlane::test::filter::firstDifference(sv, two), sv.size());
        }
        // The comparison is exact, so this expression has to keep its order of float operations;
        // two · (1 - poles) + four · poles is the same in algebra but can round differently. With
        // two = 0.5, four = 0.25 and poles = 0.5 it gives 0.375.
        for (std::size_t n = 0; n < sv.size(); ++n)
            ASSERT_EQ(sv[n], two[n] + (four[n] - two[n]) * poles) << "poles " << poles << ", n " << n;
    }
}

// At zero frequency both sections pass their input: Out = 4·(In/4)·gA·gB.
TEST(FilterWorkedResults, RsvLpGainsAtRes0And1) {
    // Res 1 gives 0.125 · 2 = 0.25, so the input of 0.5 settles at 0.125; Res 0 has gain 1 and
    // leaves it at 0.5.
    for (auto [res, gain] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.125f * 2.0f}}) {
        const auto out = runMode(vorlane::test::filter::constantSignals(60000, 0.5f, 0.8f, res),
                                 vorlane::test::filter_reference::kRsvLp);
        EXPECT_NEAR(out.back(), 0.5f * gain, 1e-4) << "Res " << res;
    }
}

TEST(FilterWorkedResults, RsvBrIgnoresRes) {
    Signals still = sweep(5000, 0.0f);
    Signals moving = still;
    // Only Res differs from `still`: it climbs from 0 (n = 0) to 1 (n = 36) and drops back to 0 at
    // n = 37, over and over.
    for (std::size_t n = 0; n < moving.size(); ++n) moving.res[n] = static_cast<float>(n % 37) / 36.0f;
    const auto a = runMode(still, vorlane::test::filter_reference::kRsvBr);
    EXPECT_EQ(vorlane::test::filter::firstDifference(runMode(moving, vorlane::test::filter_reference::kRsvBr), a),
              a.size());
}

}  // namespace
