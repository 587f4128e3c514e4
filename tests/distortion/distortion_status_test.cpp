// When the distortion runs, falls silent and sleeps (the combined status of "In" and "Level"),
// and when it resets: processing starting, "over" or "Dist On" changing while running, and a
// rising "Voice".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/distortion/dist_rig.h"

namespace {

using vorlane::test::distortion::DistRig;
using vorlane::test::distortion::Params;
using vorlane::test::distortion::reference;
using vorlane::test::distortion::Segment;

// The first four controls and the boost all sit away from 0 and 1, so a control that is dropped or
// swapped changes the expected output. Gain times level is 1.3 · 0.6 = 0.78.
constexpr Params kMixed{0.7f, 1.3f, 0.6f, 0.4f, 0.9f};
// Event times in the tests below fall inside a block, not on its edge: 300 = 256 + 44, 900 = 3 ·
// 256 + 132, 1000 = 3 · 256 + 232.
constexpr int kBlock = 256;

struct SilenceCase {
    const char* name;
    bool in_streams;  // noise wired to "In", else "In" is the constant below
    double in;
    bool level_streams;  // a sine starting at 0 wired to "Level", else "Level" is the constant below
    // With `level_streams` set, this is also the peak level given to the sine.
    double level;
    bool runs;
};

class DistortionSilence : public ::testing::TestWithParam<SilenceCase> {};

// Builds the wiring a case asks for, runs four blocks, then checks one of two outcomes: still
// processing with sound at Out, or one call that wrote zeros followed by sleep.
TEST_P(DistortionSilence, RunsOnlyWhileInOrLevelStreamsAndNeitherIsHeldAtZero) {
    const SilenceCase& c = GetParam();
    DistRig rig(kBlock, c.in_streams ? "noise" : nullptr);
    rig.set(kMixed, 1);
    // Must follow `rig.set`, which has just put 0.6 from `kMixed` on the same pin.
    rig.host.set("dist.Level", c.level);
    if (!c.in_streams) rig.host.set("dist.In", c.in);
    // The sine's first sample is 0, so this case tells a stream passing through zero from a level
    // held at zero: the module must keep running.
    if (c.level_streams) {
        rig.host.add("lfo", "signal");
        rig.host.set("lfo.Frequency", 3.0);
        rig.host.set("lfo.Level", c.level);
        rig.host.connect("lfo.Out", "dist.Level");
    }
    rig.host.run(4 * kBlock);
    auto& dist = rig.host.instance("dist");
    if (c.runs) {
        EXPECT_EQ(rig.host.status("dist.Out"), 2);
        EXPECT_FALSE(dist.sleeping());
        // Sample 775 lies in the last of the four blocks, by which time the slow sine has moved
        // away from its zero start.
        EXPECT_NE(rig.out()[3 * kBlock + 7], 0.0f);
        return;
    }
    EXPECT_EQ(rig.host.status("dist.Out"), 1);
    EXPECT_TRUE(dist.sleeping());
    // Four blocks were run, so a count of 1 shows that the later three passed without a call.
    EXPECT_EQ(dist.processCalls(), 1) << "one block of zeros, then sleep";
    for (float x : rig.out()) ASSERT_EQ(x, 0.0f);
}

// "InStaticNonzero" expects silence although 0.4 and 0.6 are both nonzero: with neither pin
// streaming the module does not run. A streaming pin does not help either when the other is held
// at 0.
INSTANTIATE_TEST_SUITE_P(Cases, DistortionSilence,
                         ::testing::Values(SilenceCase{"StreamingIn", true, 0.0, false, 0.6, true},
                                           SilenceCase{"LevelStaticZeroWithLiveIn", true, 0.0, false, 0.0, false},
                                           SilenceCase{"InStaticZero", false, 0.0, false, 0.6, false},
                                           SilenceCase{"InStaticNonzero", false, 0.4, false, 0.6, false},
                                           SilenceCase{"LevelStreamingFromZero", true, 0.0, true, 0.6, true},
                                           SilenceCase{"LevelStreamingStaticIn", false, 0.4, true, 0.6, true},
                                           SilenceCase{"LevelStreamingInStaticZero", false, 0.0, true, 0.6, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Asleep on a static input; the input starting to stream wakes it with fresh state.
TEST(DistortionSilence, StreamingInputWakesTheModuleWithAReset) {
    // The source is wired but steady at 0.3, so "In" is connected and nonzero and the module still
    // has to sleep until the shape changes.
    DistRig rig(kBlock, "constant", 0.3);
    rig.set(kMixed, 4);
    rig.host.at(1000, "src.Shape", "noise");
    rig.host.run(2000);
    EXPECT_EQ(rig.host.status("dist.Out"), 2);
    // The reference gets its only `start` at 1000, which clears the previous input and the filter
    // histories. What it returns before that sample is not compared.
    const std::vector<double> expected =
        reference(rig.in(), kMixed, vorlane::test::distortion::hostTables(rig.host), {Segment{1000, 4}});
    for (std::size_t n = 0; n < 1000; ++n) ASSERT_EQ(rig.out()[n], 0.0f) << n;
    // "over" 4 is the 2× routine (4 % 3 = 1), which the reference computes in float, so the match
    // is exact.
    for (std::size_t n = 1000; n < 2000; ++n) ASSERT_EQ(rig.out()[n], static_cast<float>(expected[n])) << n;
}

// Events while running, and the state they leave: a reset where `segments` start a new one.
struct ResetCase {
    const char* name;
    int over;
    int dist_on;
    // Pin names come without the "dist." prefix, which the test adds. Events share one sample and
    // are queued in list order.
    std::vector<std::pair<const char*, double>> events_at_900;
    // Holds just what starts at 900; the test puts the segments at 0 and 300 in front.
    std::vector<Segment> segments;
};

class DistortionResets : public ::testing::TestWithParam<ResetCase> {};

// Plays the events into the host and the matching restarts into the reference, then compares
// sample by sample. A missed or an extra reset leaves different filter history or previous input,
// which shows as a mismatch.
TEST_P(DistortionResets, StateIsResetExactlyWhereExpected) {
    const ResetCase& c = GetParam();
    DistRig rig(kBlock);
    rig.set(kMixed, c.over, c.dist_on);
    rig.host.at(300, "dist.Voice", 0.5);  // rising from 0: reset
    rig.host.at(600, "dist.Voice", 0.0);  // falling: nothing
    for (const auto& [pin, value] : c.events_at_900) rig.host.at(900, std::string("dist.") + pin, value);
    rig.host.run(1500);
    std::vector<Segment> segments = {Segment{0, c.over, c.dist_on != 0}, Segment{300, c.over, c.dist_on != 0}};
    // The order matters: `reference` waits for one segment at a time, so a `from` that is already
    // past would block the ones after it.
    segments.insert(segments.end(), c.segments.begin(), c.segments.end());
    const std::vector<double> expected =
        reference(rig.in(), kMixed, vorlane::test::distortion::hostTables(rig.host), segments);
    for (std::size_t n = 0; n < expected.size(); ++n) {
        // The 4× reference works in double throughout, hence a tolerance instead of equality. The
        // limit at 900 holds because no case stays at or switches to 4× from there on; a new case
        // that does needs this condition widened.
        const bool four_times = (c.over == 2 || c.over == 5) && n < 900;
        if (four_times)
            ASSERT_NEAR(rig.out()[n], expected[n], 2e-6) << n;
        else
            ASSERT_EQ(rig.out()[n], static_cast<float>(expected[n])) << n;
    }
}

// "OverSetToItself" expects a reset from the event alone, with the value unchanged.
// "OtherPinsDoNotReset" writes back the values `kMixed` already holds, so only an unwanted reset
// could alter the output.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistortionResets,
    ::testing::Values(ResetCase{"OverChanges", 1, 1, {{"over", 4}}, {Segment{900, 4}}},
                      ResetCase{"OverSetToItself", 4, 1, {{"over", 4}}, {Segment{900, 4}}},
                      ResetCase{"FourTimesToTwice", 2, 1, {{"over", 1}}, {Segment{900, 1}}},
                      ResetCase{"DistOnSwitchedOn", 1, 0, {{"Dist On", 1}}, {Segment{900, 1}}},
                      ResetCase{"DistOnSwitchedOff", 4, 1, {{"Dist On", 0}}, {Segment{900, 4, false}}},
                      ResetCase{"VoiceRisesAgain", 1, 1, {{"Voice", 0.2}}, {Segment{900, 1}}},
                      ResetCase{"VoiceRisesFurther", 4, 1, {{"Voice", 0.2}, {"Voice", 0.7}}, {Segment{900, 4}}},
                      ResetCase{"OtherPinsDoNotReset", 1, 1, {{"Soft", 0.4}, {"Gain", 1.3}}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
