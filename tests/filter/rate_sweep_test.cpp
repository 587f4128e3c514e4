// Every mode at every sample rate from 8000 to 192000 Hz stays finite: the controls held at the
// ends of their ranges (Cutoff 0 and 10.5 V, Res 0 and 1, "SVF Poles" 0 and 1) and swept across
// them, under a loud input. At low rates the top of the Cutoff range lies beyond the Nyquist
// frequency, where the unbounded coefficients make every family grow without limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/filter/filter_rig.h"

namespace {

using vorlane::test::filter::FilterRig;

constexpr std::size_t kSegment = 1500;

struct Corner {
    float cutoff, res, poles;
};
constexpr Corner kCorners[] = {{1.05f, 0.0f, 0.0f}, {1.05f, 1.0f, 0.0f}, {1.05f, 0.0f, 1.0f}, {1.05f, 1.0f, 1.0f},
                               {0.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 0.0f},  {0.0f, 0.0f, 1.0f},  {0.0f, 1.0f, 1.0f}};
constexpr std::size_t kCornerCount = std::size(kCorners);
// After the corners: Cutoff swept up over its range at Res 1 and "SVF Poles" 1, then down at 0.5 and 0.5.
constexpr std::size_t kLength = (kCornerCount + 2) * kSegment;

// A square of ±1 (10 V) with a 3 kHz-ish tone on top: loud, rich and never settling.
vorlane::test::filter::Signals extremeSignals(double rate) {
    auto segment = [](std::size_t n) { return n / kSegment; };
    auto sweep = [](std::size_t n) { return static_cast<float>(n % kSegment) / static_cast<float>(kSegment); };
    return vorlane::test::filter::makeSignals(
        kLength,
        [rate](std::size_t n) {
            const float square = (n / 37) % 2 == 0 ? 1.0f : -1.0f;
            return square + vorlane::test::filter::sineAt(3100.0, rate, n, 0.5);
        },
        [&](std::size_t n) {
            const std::size_t s = segment(n);
            if (s < kCornerCount) return kCorners[s].cutoff;
            return 1.05f * (s == kCornerCount ? sweep(n) : 1.0f - sweep(n));
        },
        [&](std::size_t n) {
            const std::size_t s = segment(n);
            return s < kCornerCount ? kCorners[s].res : (s == kCornerCount ? 1.0f : 0.5f);
        },
        [&](std::size_t n) {
            const std::size_t s = segment(n);
            return s < kCornerCount ? kCorners[s].poles : (s == kCornerCount ? 1.0f : 0.5f);
        });
}

class EveryRate : public ::testing::TestWithParam<int> {};

TEST_P(EveryRate, EveryModeStaysFiniteAtTheEndsOfItsRanges) {
    const double rate = GetParam();
    FilterRig rig(extremeSignals(rate), rate, 1000);
    for (int mode = 0; mode < 32; ++mode) rig.addFilter(vorlane::test::filter::numbered("f", mode), mode);
    rig.run();
    for (int mode = 0; mode < 32; ++mode) {
        const auto& out = rig.out(vorlane::test::filter::numbered("f", mode));
        for (std::size_t n = 0; n < out.size(); ++n) {
            if (std::isfinite(out[n]) && std::fabs(out[n]) < 1e6f) continue;
            ADD_FAILURE() << vorlane::test::filter_reference::kModeNames[static_cast<std::size_t>(mode)] << " at "
                          << rate << " Hz: " << out[n] << " at sample " << n << " (segment " << n / kSegment << ")";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Filter, EveryRate,
                         ::testing::Values(8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                             return vorlane::test::filter::numbered("hz", static_cast<std::size_t>(param_info.param));
                         });

// At 192000 Hz the bottom of the high-pass table holds a pole just above 1 (1.0000484): held
// below 1, the HP mode's step response decays instead of growing by about 10000 times a second.
TEST(HighPassAt192kHz, DecaysAtTheBottomOfTheCutoffRange) {
    constexpr double kRate = 192000;
    const auto signals = vorlane::test::filter::makeSignals(
        192000, [](std::size_t n) { return n < 100 ? 0.0f : 1.0f; }, [](std::size_t) { return 0.0f; },
        [](std::size_t) { return 0.0f; }, [](std::size_t) { return 0.0f; });
    FilterRig rig(signals, kRate);
    rig.addFilter("hp", 18);
    rig.run();
    const auto& out = rig.out("hp");
    EXPECT_LT(std::fabs(out.back()), std::fabs(out[1000]));
}

}  // namespace
