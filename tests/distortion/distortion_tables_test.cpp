// The distortion's pin table and its three shared tables: contents, the spare entry, and
// sharing (an instance that finds its tables existing computes nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/distortion/dist_rig.h"
#include "tests/support/pin_rows.h"

namespace {

using vorlane::test::distortion::kSoftFloats;
using vorlane::test::distortion::kTanhFloats;

// Compares whole rows in order, so a renamed, moved or re-defaulted pin fails here.
TEST(DistortionPins, TableAsTheHostReadsIt) {
    vorlane::host::Host host;
    const auto& info = host.add("d", "QZ-DIST5").info();
    EXPECT_EQ(info.id, "QZ-DIST5");
    EXPECT_EQ(info.about, "QZ-DIST5 v5.0");
    EXPECT_EQ(info.flags, 2240);
    EXPECT_FALSE(info.has_panel);
    const std::vector<std::string> rows = vorlane::test::pinRows(info);
    // The "over" choices agree with the reference: 0 to 2 take curve A and 3 to 5 curve B, while
    // the remainder by 3 picks 1×, 2× or 4×. So x4 B = 5 gives remainder 2.
    const std::vector<std::string> expected = {
        "0|In|in|5|0||512",
        "1|Distortion|in|5|10||0",
        "2|Limiter|in|5|3.33||0",
        "3|Out|out|5|||0",
        "4|Dist On|in|0|0|off=0,on=1|0",
        "5|Gain|in|5|0||0",
        "6|Level|in|5|0||0",
        "7|Soft|in|5|0||0",
        "8|Boost in|in|5|1||0",
        "9|Boost out|in|5|1||0",
        "10|over|in|0|0|x1 A=0,x2 A=1,x4 A=2,x1 B=3,x2 B=4,x4 B=5|0",
        "11|Voice|in|5|0||0",
    };
    EXPECT_EQ(rows, expected);
}

// Straight from the formulas: exp in double, tanh in extended precision.
double softExp(int i) {
    // Index 0 to 10000 covers a = 0 to 5; index 200 is a = 0.1.
    const double a = i * 0.0001 * 5;
    // The clamp matters at the very start: at a = 0, 4 · exp(−4.771) is about 0.03389, and less
    // 0.034 it would be slightly negative. At a = 5 the scaling brings the result to about 1.
    return std::max(0.0, (4 * std::exp(a - 4.771) - 0.034) * 0.20018545);
}
double softTanh(int i) {
    // 5 · 0.20001815 is about 1.00009, which makes up for tanh(5) being about 0.99991, so the
    // curve ends at about 1.
    return static_cast<double>(std::tanh(static_cast<long double>(i * 0.0001 * 5)) * 5 * 0.20001815);
}
// Index 0 to 20000 covers −1 to 1 with 0 at index 10000. There is no scaling here, so the ends are
// about ±0.76.
double plainTanh(int i) { return static_cast<double>(std::tanh(static_cast<long double>(i * 0.0001 - 1))); }

TEST(DistortionTables, FirstInstanceFillsAllThreeWithASpareZero) {
    vorlane::host::Host host;
    host.add("d", "QZ-DIST5");
    host.start();
    // Fetch the tables after the start, not before: allocating these names first would make the
    // blocks exist already, and the instance would then compute nothing.
    const vorlane::test::distortion::Tables t = vorlane::test::distortion::hostTables(host);
    for (int i = 0; i <= 10000; ++i) {
        ASSERT_EQ(t.soft_exp[i], static_cast<float>(softExp(i))) << i;
        ASSERT_EQ(t.soft_tanh[i], static_cast<float>(softTanh(i))) << i;
    }
    for (int i = 0; i <= 20000; ++i) ASSERT_EQ(t.tanh[i], static_cast<float>(plainTanh(i))) << i;
    // Interpolation reads entry i + 1 as well. A full-scale input gives position 10000, so entry
    // 10001 is read, with weight 0.
    EXPECT_EQ(t.soft_exp[10001], 0.0f);
    EXPECT_EQ(t.soft_tanh[10001], 0.0f);
    EXPECT_EQ(t.tanh[20001], 0.0f);
    // Landmarks: the exp curve is cut at 0 near a = 0 and reaches about 1 at a = 5; tanh is odd.
    EXPECT_EQ(t.soft_exp[0], 0.0f);
    EXPECT_GT(t.soft_exp[200], 0.0f);
    EXPECT_NEAR(t.soft_exp[10000], 1.0, 1e-4);
    EXPECT_NEAR(t.soft_tanh[10000], 1.0, 1e-4);
    // Index 5000 is a = 2.5: tanh(2.5) is about 0.98661, times 1.00009 gives 0.98670.
    EXPECT_NEAR(t.soft_tanh[5000], 0.98670, 1e-5);
    EXPECT_EQ(t.tanh[10000], 0.0f);
    EXPECT_EQ(t.tanh[0], -t.tanh[20000]);
}

// Which tables an instance computes, given the blocks that exist before it opens. Existing
// blocks hold a marker; a computed table no longer does.
struct SharingCase {
    const char* name;
    // Set before the instance opens; the three flags below are what must be found afterwards.
    bool exp_exists, soft_tanh_exists, tanh_exists;
    bool exp_computed, soft_tanh_computed, tanh_computed;
};

class DistortionSharing : public ::testing::TestWithParam<SharingCase> {};

// Seeds the chosen blocks, opens one instance, then samples a single entry of each table to see
// whether the formula's value replaced the marker.
TEST_P(DistortionSharing, OnlyTablesThatCameBackNewAreComputed) {
    const SharingCase& c = GetParam();
    vorlane::host::Host host;
    auto& shared = host.engine().sharedTables();
    // Far above what the three curves reach, about 1 at most, so it cannot be mistaken for a
    // computed entry.
    constexpr float kMarker = 123.0f;
    const auto seed = [&](const char* name, int floats, bool exists) {
        // Leaving the name unallocated is what lets the instance receive a new block.
        if (!exists) return;
        float* block = shared.allocate(name, static_cast<std::size_t>(floats)).data;
        for (int i = 0; i < floats; ++i) block[i] = kMarker;
    };
    seed("M_QZ_S_EXP", kSoftFloats, c.exp_exists);
    seed("M_QZ_S_TANH", kSoftFloats, c.soft_tanh_exists);
    seed("M_QZ_TANH", kTanhFloats, c.tanh_exists);
    // Has to come after the seeding, since the instance decides what to compute from the blocks it
    // finds.
    host.add("d", "QZ-DIST5");
    host.start();
    const vorlane::test::distortion::Tables t = vorlane::test::distortion::hostTables(host);
    // At index 7000 the curves give about 0.218, 0.998 and −0.291, so a computed entry differs
    // from both the marker and an untouched zero.
    const float exp_at = t.soft_exp[7000];
    EXPECT_EQ(exp_at == static_cast<float>(softExp(7000)), c.exp_computed) << exp_at;
    EXPECT_EQ(t.soft_tanh[7000] == static_cast<float>(softTanh(7000)), c.soft_tanh_computed);
    EXPECT_EQ(t.tanh[7000] == static_cast<float>(plainTanh(7000)), c.tanh_computed);
    // Reached by "ExpNewSoftTanhExists" alone, where the exp block is new but the existing soft
    // tanh block keeps it from being filled.
    if (!c.exp_exists && !c.exp_computed) {
        EXPECT_EQ(exp_at, 0.0f) << "a new block that is not computed stays zero";
    }
}

// The soft exp table's own answer is not looked at: it is computed with the soft tanh table.
INSTANTIATE_TEST_SUITE_P(Cases, DistortionSharing,
                         ::testing::Values(SharingCase{"AllExist", true, true, true, false, false, false},
                                           SharingCase{"NoneExists", false, false, false, true, true, true},
                                           SharingCase{"OnlyTanhNew", true, true, false, false, false, true},
                                           SharingCase{"ExpExistsSoftTanhNew", true, false, true, true, true, false},
                                           SharingCase{"ExpNewSoftTanhExists", false, true, true, false, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Feeds two instances the same noise and settings; equal output shows that the second reads usable
// tables without having been first.
TEST(DistortionSharing, SecondInstanceUsesTheFirstInstancesTables) {
    vorlane::host::Host host;
    host.add("src", "signal");
    host.set("src.Shape", "noise");
    for (const char* d : {"d1", "d2"}) {
        host.add(d, "QZ-DIST5");
        host.connect("src.Out", std::string(d) + ".In");
        // "Dist On", "Gain" and "Level" default to 0, so they are set here to get shaped sound.
        host.set(std::string(d) + ".Dist On", 1);
        // Value 2 is 4× with curve A, which reads both soft tables.
        host.set(std::string(d) + ".over", 2);
        host.set(std::string(d) + ".Gain", 1.0);
        host.set(std::string(d) + ".Level", 1.0);
        host.set(std::string(d) + ".Boost in", 1.0);
        host.record(std::string(d) + ".Out");
    }
    host.run(2048);
    EXPECT_EQ(host.recorded("d1.Out"), host.recorded("d2.Out"));
    // Two silent outputs would also be equal, so this makes sure there is sound to compare.
    EXPECT_NE(host.recorded("d1.Out")[1000], 0.0f);
}

}  // namespace
