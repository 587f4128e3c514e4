// End to end: a sine wave set (every table one cycle of a sine, as the generator makes it for a
// sine, synthesised here) loaded by the loader and played by the no-sync oscillator at 5 V must be
// 440 Hz within 0.01 % and a clean sine.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>

#include "tests/oscillator/osc_rig.h"
#include "tests/support/measure.h"

namespace {

constexpr double kRate = 48000;

float sineTable(int, int i) { return static_cast<float>(std::sin(2.0 * std::numbers::pi * i / 4096.0)); }

TEST(OscillatorEndToEnd, ASineSetAtFiveVoltsIs440HzAndAPureSine) {
    vorlane::test::oscillator::OscRig rig(false, kRate, 3, sineTable, 0.5);
    rig.wireGains();
    rig.host.set("osc.Interpolation lookup", 1);
    rig.host.set("osc.Mix wav", 0.0);  // both waves, evenly
    rig.host.run(static_cast<int64_t>(kRate));
    const std::span<const float> out = std::span<const float>(rig.out("Mix out")).subspan(100);
    const double f = vorlane::test::zeroCrossingFrequency(out, kRate);
    EXPECT_NEAR(f / 440.0, 1.0, 1e-4) << f << " Hz";
    const vorlane::test::SineFit fit = vorlane::test::fitSine(out, f, kRate);
    EXPECT_LT(fit.worst, 1e-4);
    EXPECT_NEAR(fit.amplitude, 1.0, 1e-4);
}

}  // namespace
