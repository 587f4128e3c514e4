// Inputs far outside their ranges (NaN, infinities, huge and negative values) on every audio pin
// of every mode: no table index leaves its table (the sanitizer build checks the reads), the
// module keeps running, and after a reset with sane inputs it sounds exactly like a fresh filter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/filter/filter_rig.h"

namespace {

using vorlane::test::filter::FilterRig;

constexpr double kRate = 48000;
constexpr std::size_t kHostile = 4000;
constexpr std::size_t kLength = 8000;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kWild[] = {kNan, kInf, -kInf, 1e30f, -1e30f, 1e6f, -1e6f, 5.0f, -3.0f, 1.1f, 1.06f, 2.0f, -0.5f};

float wild(std::size_t n, std::size_t stride) { return kWild[(n / stride) % std::size(kWild)]; }

// Wild values on one pin at a time, then on all at once; sane signals from kHostile on.
vorlane::test::filter::Signals hostileSignals() {
    return vorlane::test::filter::makeSignals(
        kLength,
        [](std::size_t n) {
            const float sane = vorlane::test::filter::sineAt(440.0, kRate, n, 0.5);
            return n >= 3000 && n < kHostile ? wild(n, 7) : sane;
        },
        [](std::size_t n) { return (n >= 1000 && n < 1500) || (n >= 3000 && n < kHostile) ? wild(n, 5) : 0.6f; },
        [](std::size_t n) { return (n < 1000) || (n >= 3000 && n < kHostile) ? wild(n, 3) : 0.5f; },
        [](std::size_t n) { return (n >= 1500 && n < 3000) || (n >= 3000 && n < kHostile) ? wild(n, 11) : 0.3f; });
}

class HostileInputs : public ::testing::TestWithParam<int> {};

TEST_P(HostileInputs, StayInsideTheTablesAndRecoverOnReset) {
    const int mode = GetParam();
    FilterRig rig(hostileSignals(), kRate, 700);
    rig.addFilter("f", mode);
    rig.host.at(static_cast<int64_t>(kHostile), "f.Voice", 1.0);
    rig.run();
    ASSERT_FALSE(rig.host.instance("f").failed()) << rig.host.instance("f").failure();

    vorlane::test::filter::Signals tail;
    for (auto [from, to] : {std::pair{&rig.signals.in, &tail.in}, std::pair{&rig.signals.cutoff, &tail.cutoff},
                            std::pair{&rig.signals.res, &tail.res}, std::pair{&rig.signals.poles, &tail.poles}})
        to->assign(from->begin() + kHostile, from->end());
    const auto expected = vorlane::test::filter::referenceRun(tail, mode, static_cast<float>(kRate), {{0, -1}});
    const std::vector<float> got(rig.out("f").begin() + kHostile, rig.out("f").end());
    const std::size_t at = vorlane::test::filter::firstDifference(got, expected);
    EXPECT_EQ(at, got.size()) << "after the reset, sample " << at;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, HostileInputs, ::testing::Range(0, 32),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                             return vorlane::test::filter::numbered("mode", static_cast<std::size_t>(param_info.param));
                         });

}  // namespace
