// "QZ-6-MOD" and "QZ-4-MOD": the sum of products in source order, and the status rules that
// decide between the sum and silence ("Run test" streaming, amounts not adding up to 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modulation/mod_rig.h"

namespace {

using vorlane::test::modulation::Expect;
using vorlane::test::modulation::Feed;
using vorlane::test::modulation::Fixed;
using vorlane::test::modulation::kBlock;
using vorlane::test::modulation::ModRig;

struct Scaler {
    const char* module;
    std::vector<std::string> pairs;  // source 1, amount 1, source 2, ...
};

const Scaler kSix{"QZ-6-MOD",
                  {"In Lfo1", "Val Lfo1", "In Lfo2", "Val Lfo2", "In Lfo1 Dir", "Val Lfo1 Dir", "In Lfo2 dir",
                   "Val Lfo2 Dir", "In SH", "Val SH", "In EG4", "Val EG4"}};
const Scaler kFour{"QZ-4-MOD",
                   {"In Noise", "Val Noise", "In EG1", "Val EG1", "In EG2", "Val EG2", "In EG3", "Val EG3"}};

// Σ source k × amount k, added in source order.
std::vector<float> expectedSum(const ModRig& rig, const Scaler& s, std::size_t count) {
    std::vector<float> sum(count);
    for (std::size_t k = 0; k < s.pairs.size(); k += 2) {
        const std::vector<float> source = rig.input(s.pairs[k], count);
        const std::vector<float> amount = rig.input(s.pairs[k + 1], count);
        for (std::size_t n = 0; n < count; ++n)
            sum[n] = k == 0 ? source[n] * amount[n] : sum[n] + source[n] * amount[n];
    }
    return sum;
}

TEST(Scalers, EveryInputStreamingGivesTheSumOfProductsInSourceOrder) {
    const char* shapes[] = {"sine", "saw", "square", "noise"};
    for (const Scaler* s : {&kSix, &kFour}) {
        std::vector<Feed> feeds = {{"Run test", "sine", 3, 1}};
        for (std::size_t k = 0; k < s->pairs.size(); ++k)
            feeds.push_back({s->pairs[k], shapes[k % 4], 37.0 + 11.0 * k, 0.3 + 0.17 * k});
        ModRig rig(s->module, {"Out"}, feeds, {});
        rig.host.run(4 * kBlock);
        vorlane::test::modulation::expectBehaviour(rig, "Out", Expect::kStreams, expectedSum(rig, *s, 4 * kBlock));
    }
}

// Sources, amounts and "Run test", named by their place: source k is pairs[2k], amount k pairs[2k + 1].
struct StatusCase {
    const char* name;
    bool run_test_streams;
    std::vector<std::pair<int, double>> fixed;     // pair index, constant
    std::vector<std::pair<int, const char*>> fed;  // pair index, shape of a streaming feed
    Expect expect;
};

class ScalerStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ScalerStatus, DecidesBetweenTheSumAndSilence) {
    const StatusCase& c = GetParam();
    for (const Scaler* s : {&kSix, &kFour}) {
        std::vector<Feed> feeds;
        if (c.run_test_streams) feeds.push_back({"Run test", "saw", 5, 1});
        for (const auto& [pair, shape] : c.fed)
            feeds.push_back({s->pairs[static_cast<std::size_t>(pair)], shape, 50, 0.8});
        std::vector<Fixed> fixed;
        for (const auto& [pair, value] : c.fixed) fixed.push_back({s->pairs[static_cast<std::size_t>(pair)], value});
        ModRig rig(s->module, {"Out"}, feeds, fixed);
        rig.host.run(4 * kBlock);
        SCOPED_TRACE(s->module);
        vorlane::test::modulation::expectBehaviour(rig, "Out", c.expect, expectedSum(rig, *s, 4 * kBlock));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScalerStatus,
    ::testing::Values(
        // Out = 0.2·0.5 = 0.1 from static sources: only "Run test" and the amounts decide.
        StatusCase{"WorkedValue", true, {{0, 0.2}, {1, 0.5}}, {}, Expect::kStreams},
        StatusCase{"RunTestStaticDefault", false, {{1, 0.5}}, {{0, "noise"}}, Expect::kSilent},
        StatusCase{"AllAmountsZero", true, {}, {{0, "noise"}, {2, "sine"}}, Expect::kSilent},
        StatusCase{"AmountsCancel", true, {{1, 1.0}, {3, -1.0}}, {{0, "noise"}, {2, "saw"}}, Expect::kSilent},
        StatusCase{"AmountsNearlyCancel", true, {{1, 1.0}, {3, -0.999}}, {{0, "noise"}}, Expect::kStreams},
        // A streaming amount that starts at 0 is not read as "all amounts 0".
        StatusCase{"StreamingAmountFromZero", true, {}, {{0, "saw"}, {1, "sine"}}, Expect::kStreams}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScalerStatus, AnAmountChangeWakesTheSumAndZeroingThemSilencesIt) {
    ModRig rig("QZ-4-MOD", {"Out"}, {{"Run test", "saw", 5, 1}, {"In EG1", "noise", 1, 0.9}}, {});
    rig.host.at(600, "m.Val EG1", 0.25);
    rig.host.at(1500, "m.Val EG1", 0.0);
    rig.host.run(2048);
    const auto& out = rig.out("Out");
    const auto& source = rig.input("In EG1", 2048);
    for (std::size_t n = 0; n < 600; ++n) ASSERT_EQ(out[n], 0.0f) << n;
    for (std::size_t n = 600; n < 1500; ++n) ASSERT_EQ(out[n], 0.0f * 0.0f + source[n] * 0.25f) << n;
    for (std::size_t n = 1500; n < 2048; ++n) ASSERT_EQ(out[n], 0.0f) << n;
    EXPECT_TRUE(rig.module().sleeping());
    EXPECT_EQ(rig.host.status("m.Out"), 1);
}

}  // namespace
