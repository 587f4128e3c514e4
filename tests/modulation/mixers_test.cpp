// "QZ-5-ALLMOD", "QZ-4-ALLMOD" and "QZ-MIX-MOD2": their formulas on streaming inputs and the
// status rules that choose between computing, silence and a computed tail before sleep.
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

// Runs the three mixer modules through ModRig and compares their recorded outputs with the same
// formulas worked out here from the recorded inputs. Parameterised cases name their feeds, their
// constants and an Expect value, and expectBehaviour then checks status, sleep and samples. That
// helper wants exactly four process calls from a streaming module, so the runs it judges last
// kRun, four blocks of 256 or 1024 samples. Tests that change a pin during the run compare ranges
// of samples themselves.
constexpr std::size_t kRun = 4 * kBlock;

// ---- ALLMOD ----

std::vector<std::string> allmodPairs(int inputs) {
    std::vector<std::string> pairs;
    for (int k = 1; k <= inputs; ++k) {
        pairs.push_back("In " + std::to_string(k));
        pairs.push_back(std::to_string(k));
    }
    return pairs;
}

// `count` must not exceed the samples already run: a fed pin returns its whole recording whatever
// `count` says, and the loop indexes it up to `count`.
std::vector<float> expectedAllmod(const ModRig& rig, int inputs, std::size_t count = kRun) {
    std::vector<float> sum(count);
    const std::vector<std::string> pairs = allmodPairs(inputs);
    for (std::size_t k = 0; k < pairs.size(); k += 2) {
        const std::vector<float> in = rig.input(pairs[k], count);
        const std::vector<float> amount = rig.input(pairs[k + 1], count);
        // Products are added in pair order because float addition can round differently in another
        // order, and the results are compared for exact equality.
        for (std::size_t n = 0; n < count; ++n) sum[n] = k == 0 ? in[n] * amount[n] : sum[n] + in[n] * amount[n];
    }
    return sum;
}

TEST(Allmod, EveryInputStreamingGivesTheSumInInputOrder) {
    const char* shapes[] = {"noise", "sine", "saw", "square"};
    for (int inputs : {5, 4}) {
        std::vector<Feed> feeds;
        const std::vector<std::string> pairs = allmodPairs(inputs);
        // Pins alternate between source and amount, so sources get noise or saw and amounts sine
        // or square. Frequency and level grow with k, from 23 and 0.4 for "In 1" to 86 and 1.57
        // for "5", so that mixed-up pins show in the sum. "On" is not set and keeps its default.
        for (std::size_t k = 0; k < pairs.size(); ++k)
            feeds.push_back({pairs[k], shapes[k % 4], 23.0 + 7.0 * k, 0.4 + 0.13 * k});
        ModRig rig(inputs == 5 ? "QZ-5-ALLMOD" : "QZ-4-ALLMOD", {"Out"}, feeds, {});
        rig.host.run(kRun);
        SCOPED_TRACE(inputs);
        vorlane::test::modulation::expectBehaviour(rig, "Out", Expect::kStreams, expectedAllmod(rig, inputs));
    }
}

struct AllmodCase {
    const char* name;
    int on;
    std::vector<Feed> feeds;
    std::vector<Fixed> fixed;
    Expect expect;
};

class AllmodStatus : public ::testing::TestWithParam<AllmodCase> {};

TEST_P(AllmodStatus, SumsOnlyWhenOnAndSomeInputStreams) {
    const AllmodCase& c = GetParam();
    for (int inputs : {5, 4}) {
        // A copy, because the parameter is const and shared by both modules, while "On" has to be
        // appended.
        std::vector<Fixed> fixed = c.fixed;
        fixed.push_back({"On", static_cast<double>(c.on)});
        ModRig rig(inputs == 5 ? "QZ-5-ALLMOD" : "QZ-4-ALLMOD", {"Out"}, c.feeds, fixed);
        rig.host.run(kRun);
        SCOPED_TRACE(inputs);
        vorlane::test::modulation::expectBehaviour(rig, "Out", c.expect, expectedAllmod(rig, inputs));
    }
}

// The cases name only inputs 1 to 4, since each runs on both modules. "OneInputStreams" expects
// 0.2·1 + 0.5·noise, so static products still count once something streams. "OnlyAnAmountStreams"
// would give 0.5·sine by the formula, yet silence is expected: a streaming amount does not keep
// the module awake.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllmodStatus,
    ::testing::Values(
        AllmodCase{
            "OneInputStreams", 1, {{"In 3", "noise", 1, 0.7}}, {{"3", 0.5}, {"In 1", 0.2}, {"1", 1}}, Expect::kStreams},
        // The amounts take no part: all 0, the sum streams zeros.
        AllmodCase{"AmountsZero", 1, {{"In 2", "saw", 40, 1}}, {}, Expect::kStreams},
        AllmodCase{"OffWithLiveInputs",
                   0,
                   {{"In 1", "noise", 1, 1}, {"In 4", "saw", 40, 1}},
                   {{"1", 1}, {"4", 1}},
                   Expect::kSilent},
        AllmodCase{"OnButInputsStatic", 1, {}, {{"In 1", 0.5}, {"1", 1}, {"In 2", -0.3}, {"2", 0.4}}, Expect::kSilent},
        AllmodCase{"OnlyAnAmountStreams", 1, {{"2", "sine", 40, 1}}, {{"In 2", 0.5}}, Expect::kSilent},
        AllmodCase{"OnOtherThanOne", 2, {{"In 1", "noise", 1, 1}}, {{"1", 1}}, Expect::kSilent}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AllmodStatus, SwitchingOnWakesTheSum) {
    ModRig rig("QZ-4-ALLMOD", {"Out"}, {{"In 4", "noise", 1, 1}}, {{"On", 0}, {"4", 0.5}});
    // Sample 700 lies 188 samples into the third block (512 to 767), so the switch must take
    // effect inside a block and not at its edge.
    rig.host.at(700, "m.On", 1);
    rig.host.run(1400);
    const auto& out = rig.out("Out");
    const std::vector<float> expected = expectedAllmod(rig, 4, 1400);
    for (std::size_t n = 0; n < 700; ++n) ASSERT_EQ(out[n], 0.0f) << n;
    for (std::size_t n = 700; n < 1400; ++n) ASSERT_EQ(out[n], expected[n]) << n;
    EXPECT_EQ(rig.host.status("m.Out"), 2);
}

// ---- QZ-MIX-MOD2 ----

const std::vector<std::string> kMixOutputs = {"Output vcf1", "Output vcf2", "Output vca"};

// m = ((Mod − 1)·"Mix Mod" + 1)·in; each output = its weight × m. ("Mix Mod" defaults to 1.)
std::vector<std::vector<float>> expectedMix(const ModRig& rig) {
    const std::vector<float> in = rig.input("in", kRun);
    const std::vector<float> mod = rig.input("Mod", kRun);
    const std::vector<float> mix_mod = rig.input("Mix Mod", kRun, 1.0);
    std::vector<std::vector<float>> outputs;
    for (const char* weight : {"vcf1", "vcf2", "vca"}) {
        const std::vector<float> w = rig.input(weight, kRun);
        std::vector<float> out(kRun);
        // With in 0.8, Mod 0.3, "Mix Mod" 0.5 and weight 0.5: (−0.7·0.5 + 1)·0.8 = 0.52, and the
        // output is 0.26. Keep the grouping, as regrouped float arithmetic may round differently
        // and fail the exact comparison.
        for (std::size_t n = 0; n < kRun; ++n) out[n] = w[n] * (((mod[n] - 1.0f) * mix_mod[n] + 1.0f) * in[n]);
        outputs.push_back(out);
    }
    return outputs;
}

using MixCase = vorlane::test::modulation::BehaviourCase;

class MixMod2 : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixMod2, ComputesStreamsOrRunsATailBeforeSleep) {
    const MixCase& c = GetParam();
    ModRig rig("QZ-MIX-MOD2", kMixOutputs, c.feeds, c.fixed);
    rig.host.run(kRun);
    const auto expected = expectedMix(rig);
    for (std::size_t k = 0; k < kMixOutputs.size(); ++k)
        vorlane::test::modulation::expectBehaviour(rig, kMixOutputs[k], c.expect, expected[k]);
}

// In "InStaticNonzero" the formula gives 0.7·0.4·Mod on the second output, which moves, yet one
// computed block and then sleep is expected. "WeightsStreamingFromZero" leaves Mod at 0 with "Mix
// Mod" at 1, so m is 0 and so are the expected samples; only the status and the four process calls
// tell it from a tail.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixMod2,
    ::testing::Values(
        MixCase{"AllStreaming",
                {{"in", "noise", 1, 0.9},
                 {"Mod", "sine", 30, 1.3},
                 {"vcf1", "saw", 20, 1},
                 {"vcf2", "sine", 70, 0.5},
                 {"vca", "square", 90, 0.8},
                 {"Mix Mod", "saw", 11, 1}},
                {},
                Expect::kStreams},
        MixCase{"WeightsAllZero", {{"in", "noise", 1, 1}, {"Mod", "saw", 10, 1}}, {}, Expect::kTail},
        MixCase{"InStaticZero", {{"Mod", "saw", 10, 1}}, {{"vcf1", 1}, {"vca", 1}}, Expect::kTail},
        MixCase{"InStaticNonzero", {{"Mod", "saw", 10, 1}}, {{"in", 0.4}, {"vcf2", 0.7}}, Expect::kTail},
        // Weights that stream are not read as "all 0" when they start at 0.
        MixCase{"WeightsStreamingFromZero",
                {{"in", "noise", 1, 1}, {"vcf1", "sine", 20, 1}, {"vcf2", "sine", 30, 1}, {"vca", "sine", 40, 1}},
                {},
                Expect::kStreams}),
    [](const auto& test) { return std::string(test.param.name); });

// "Mix Mod" 0.5 with Mod 0: m = 0.5·in; "Mix Mod" 0 passes in, 1 gives in·Mod.
TEST(MixMod2, BlendAmountsGiveHalfInThenInThenInTimesMod) {
    ModRig rig("QZ-MIX-MOD2", kMixOutputs, {{"in", "noise", 1, 1}}, {{"Mix Mod", 0.5}, {"vcf1", 1}});
    rig.host.at(300, "m.Mix Mod", 0.0);
    rig.host.at(300, "m.Mod", 0.7);
    rig.host.at(600, "m.Mix Mod", 1.0);
    rig.host.run(900);
    const std::vector<float> in = rig.input("in", 900);
    const auto& out = rig.out("Output vcf1");
    for (std::size_t n = 0; n < 300; ++n) ASSERT_EQ(out[n], 0.5f * in[n]) << n;
    for (std::size_t n = 300; n < 600; ++n) ASSERT_EQ(out[n], in[n]) << n;
    // Exact equality holds here: 0.7f − 1 is exact in float, and adding 1 gives back 0.7f.
    for (std::size_t n = 600; n < 900; ++n) ASSERT_EQ(out[n], 0.7f * in[n]) << n;
}

}  // namespace
