// The distortion's routines through the host against the reference in dist_rig.h: the worked
// values, every "over" value (1× and 2× exactly, 4× against double precision), the bypass, the
// pins no routine reads, "over" values outside the list, and inputs no table may be read by.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/distortion/dist_rig.h"

namespace {

using vorlane::test::distortion::DistRig;
using vorlane::test::distortion::Params;
using vorlane::test::distortion::reference;
using vorlane::test::distortion::Segment;

// A square of ±0.5 (a 5 Hz square: 4410 samples at +0.5, then −0.5) through curve A at 1×.
TEST(DistortionCurveA, HalfInputsGiveTheWorkedValueWithSoft0AndTheExpWeightWithSoft1) {
    for (float soft : {0.0f, 1.0f}) {
        DistRig rig(1024, "square", 0.5, 5);
        rig.set({1.0f, 0.8f, 0.5f, soft, 1.0f}, 0);
        rig.host.run(9000);
        const vorlane::test::distortion::Tables t = vorlane::test::distortion::hostTables(rig.host);
        const float expected = vorlane::test::distortion::curveA<float>(0.5f, soft, 1.0f, t) * (0.8f * 0.5f);
        EXPECT_EQ(rig.out()[100], expected) << soft;
        EXPECT_EQ(rig.out()[5000], -expected) << soft;
        if (soft == 0.0f) {
            EXPECT_NEAR(rig.out()[100], 0.74335 * 0.4, 2e-6);
        } else {  // weight E at c = 0.5: (4·exp(2.5 − 4.771) − 0.034)·0.20018545
            const double e = (4 * std::exp(2.5 - 4.771) - 0.034) * 0.20018545;
            EXPECT_NEAR(rig.out()[100], (0.5 + e * (0.98670 - 0.5)) * 0.4, 2e-6);
        }
    }
}

TEST(DistortionCurveB, TinyInputsPassAlmostUnchangedAndFullScaleMeetsTanh) {
    DistRig rig(1024, "square", 1e-4, 5);
    rig.set({1.0f, 1.0f, 1.0f, 0.0f, 1.0f}, 3);
    rig.host.run(2000);
    EXPECT_NEAR(rig.out()[100], 1e-4, 1e-11) << "weight |e| = 1e-4";

    DistRig full(1024, "square", 1.0, 5);
    full.set({1.0f, 1.0f, 1.0f, 0.0f, 1.0f}, 3);
    full.host.run(2000);
    EXPECT_NEAR(full.out()[100], std::tanh(1.0), 1e-7) << "weight 1: the table's tanh";
}

struct RoutineCase {
    const char* name;
    int over;
    Params params;
};

class DistortionRoutines : public ::testing::TestWithParam<RoutineCase> {};

// Noise of ±1.2 boosted by up to 1.3 crosses the tables' limits on both sides.
TEST_P(DistortionRoutines, MatchTheReference) {
    const RoutineCase& c = GetParam();
    DistRig rig(256);
    rig.set(c.params, c.over);
    rig.host.run(3000);
    const std::vector<double> expected =
        reference(rig.in(), c.params, vorlane::test::distortion::hostTables(rig.host), {Segment{0, c.over}});
    const bool four_times = c.over == 2 || c.over == 5;
    for (std::size_t n = 0; n < expected.size(); ++n) {
        if (four_times)
            ASSERT_NEAR(rig.out()[n], expected[n], 2e-6) << n;
        else
            ASSERT_EQ(rig.out()[n], static_cast<float>(expected[n])) << n;
    }
}

constexpr Params kHard{1.0f, 1.0f, 1.0f, 0.0f, 1.3f};
constexpr Params kMixed{0.7f, 1.3f, 0.6f, 0.4f, 0.9f};

INSTANTIATE_TEST_SUITE_P(Cases, DistortionRoutines,
                         ::testing::Values(RoutineCase{"x1A", 0, kHard}, RoutineCase{"x1AMixed", 0, kMixed},
                                           RoutineCase{"x2A", 1, kHard}, RoutineCase{"x2AMixed", 1, kMixed},
                                           RoutineCase{"x4A", 2, kHard}, RoutineCase{"x4AMixed", 2, kMixed},
                                           RoutineCase{"x1B", 3, kHard}, RoutineCase{"x1BMixed", 3, kMixed},
                                           RoutineCase{"x2B", 4, kHard}, RoutineCase{"x2BMixed", 4, kMixed},
                                           RoutineCase{"x4B", 5, kHard}, RoutineCase{"x4BMixed", 5, kMixed}),
                         [](const auto& test) { return std::string(test.param.name); });

// "Dist On" off passes Gain·In·Level; "Boost in", "Soft", "Distortion" and "over" play no part,
// and "Limiter" and "Boost out" play no part in any routine.
TEST(DistortionBypass, PassesGainInLevelAndIgnoresTheShapingPins) {
    std::vector<float> first;
    for (int variant = 0; variant < 3; ++variant) {
        DistRig rig(256);
        rig.set({0.3f + variant * 0.2f, 0.9f, 0.7f, variant * 0.5f, 2.0f - variant}, variant * 2, 0);
        rig.host.set("dist.Limiter", variant * 0.4);
        rig.host.set("dist.Boost out", variant * 0.3);
        rig.host.run(1000);
        for (std::size_t n = 0; n < 1000; ++n) ASSERT_EQ(rig.out()[n], 0.9f * rig.in()[n] * 0.7f) << n;
        if (variant == 0) first = rig.out();
        EXPECT_EQ(rig.out(), first);
    }
}

TEST(DistortionUnreadPins, LimiterAndBoostOutChangeNothingWhileShaping) {
    std::vector<float> first;
    for (int variant = 0; variant < 3; ++variant) {
        DistRig rig(256);
        rig.set(kMixed, 4);
        rig.host.set("dist.Limiter", variant * 0.4 - 0.2);
        rig.host.set("dist.Boost out", variant * 7.0);
        rig.host.run(1000);
        if (variant == 0) first = rig.out();
        EXPECT_EQ(rig.out(), first) << variant;
    }
}

// "over" outside 0…5 chooses nothing: before any valid value the output is zeros; after one,
// the routine chosen last keeps running.
TEST(DistortionOverOutOfRange, ZerosBeforeAValidValueThenTheLastValidRoutineStays) {
    DistRig rig(256);
    rig.set(kMixed, 7);
    rig.host.at(600, "dist.over", 1);
    rig.host.at(1300, "dist.over", 6);
    rig.host.at(1900, "dist.over", -1);
    rig.host.run(2500);
    for (int n = 0; n < 600; ++n) ASSERT_EQ(rig.out()[static_cast<std::size_t>(n)], 0.0f) << n;
    EXPECT_EQ(rig.host.status("dist.Out"), 2);
    // Every "over" event resets the state, valid or not.
    const std::vector<double> expected = reference(rig.in(), kMixed, vorlane::test::distortion::hostTables(rig.host),
                                                   {Segment{600, 1}, Segment{1300, 1}, Segment{1900, 1}});
    for (std::size_t n = 600; n < expected.size(); ++n) ASSERT_EQ(rig.out()[n], static_cast<float>(expected[n])) << n;
}

// NaN, infinities and huge values on any audio pin: no table is read outside its bounds (the
// sanitizer build checks the reads); after a reset the routine is exact again.
TEST(DistortionHostileInputs, NoValueLeavesTheTablesAndAResetRecovers) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            1e30f,
                            -1e30f,
                            3.4e38f};
    for (int over = 0; over <= 5; ++over) {
        for (float bad : values) {
            DistRig rig(256);
            rig.set(kMixed, over);
            for (const char* pin : {"dist.Boost in", "dist.Soft", "dist.Distortion", "dist.Gain", "dist.Level"})
                rig.host.at(300, pin, static_cast<double>(bad));
            rig.host.at(700, "dist.Boost in", static_cast<double>(kMixed.boost_in));
            rig.host.at(700, "dist.Soft", static_cast<double>(kMixed.soft));
            rig.host.at(700, "dist.Distortion", static_cast<double>(kMixed.distortion));
            rig.host.at(700, "dist.Gain", static_cast<double>(kMixed.gain));
            rig.host.at(700, "dist.Level", static_cast<double>(kMixed.level));
            rig.host.at(800, "dist.Voice", 1.0);  // rising: reset
            rig.host.run(1600);
            const std::vector<double> expected =
                reference(rig.in(), kMixed, vorlane::test::distortion::hostTables(rig.host),
                          {Segment{0, over}, Segment{800, over}});
            for (std::size_t n = 800; n < 1600; ++n) {
                if (over == 2 || over == 5)
                    ASSERT_NEAR(rig.out()[n], expected[n], 2e-6) << over << " " << bad << " " << n;
                else
                    ASSERT_EQ(rig.out()[n], static_cast<float>(expected[n])) << over << " " << bad << " " << n;
            }
        }
    }
}

}  // namespace
