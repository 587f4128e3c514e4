// Every mode against the reference, sample for sample, on swept and held Cutoff, Res and
// "SVF Poles", at both sides of the 44100 Hz boundary where the saturating modes' constants change,
// and at two low rates where the top of the Cutoff range is held below the Nyquist frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/filter/filter_rig.h"

namespace {

using vorlane::test::filter::FilterRig;

constexpr std::size_t kLength = 12000;

// A rich input (two tones and a square, peak `level`/0.6 of it each) under controls that sweep
// over and beyond their ranges in the first half and move in held steps in the second, where the
// caches skip the coefficient step. A loud input drives the outputs above 1, where the
// state-variable modes lower their resonance, and the saturating modes into their curves.
vorlane::test::filter::Signals sweptSignals(double rate, double level) {
    auto held = [](std::size_t n, std::size_t every) { return n < kLength / 2 ? n : n - n % every; };
    return vorlane::test::filter::makeSignals(
        kLength,
        [rate, level](std::size_t n) {
            const double square = (n / 150) % 2 == 0 ? level / 3.0 : -level / 3.0;
            return vorlane::test::filter::sineAt(110.0, rate, n, level / 2.0) +
                   vorlane::test::filter::sineAt(1375.0, rate, n, level / 6.0) + static_cast<float>(square);
        },
        [&](std::size_t n) {
            const double t = static_cast<double>(held(n, 97)) / kLength;
            return static_cast<float>(0.52 + 0.58 * std::sin(2.0 * std::numbers::pi * 3.0 * t));  // -0.06 … 1.10
        },
        [&](std::size_t n) {
            const double t = static_cast<double>(held(n, 211)) / kLength;
            return static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * 2.0 * t));  // 0 … 1
        },
        [&](std::size_t n) {
            const double t = static_cast<double>(held(n, 53)) / kLength;
            return static_cast<float>(0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 5.0 * t));
        });
}

std::string caseName(int mode) {
    std::string name = vorlane::test::filter::numbered("mode", static_cast<std::size_t>(mode)) + "_";
    for (const char* c = vorlane::test::filter_reference::kModeNames[static_cast<std::size_t>(mode)]; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

class EveryMode : public ::testing::TestWithParam<int> {};

TEST_P(EveryMode, EqualsTheReferenceSampleForSample) {
    const int mode = GetParam();
    for (double rate : {8000.0, 32000.0, 44100.0, 48000.0}) {
        for (double level : {0.6, 6.0}) {
            FilterRig rig(sweptSignals(rate, level), rate, 1000);
            rig.addFilter("f", mode);
            rig.run();
            const auto expected = vorlane::test::filter::referenceRun(rig.signals, mode, static_cast<float>(rate));
            const auto& got = rig.out("f");
            const std::size_t at = vorlane::test::filter::firstDifference(got, expected);
            ASSERT_EQ(at, got.size()) << "at " << rate << " Hz, level " << level << ", sample " << at << ": " << got[at]
                                      << " vs " << expected[at];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Filter, EveryMode, ::testing::Range(0, 32),
                         [](const ::testing::TestParamInfo<int>& param_info) { return caseName(param_info.param); });

}  // namespace
