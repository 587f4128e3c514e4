// End to end: a sine wave set (every table one cycle of a sine, as the generator makes it for a
// sine, synthesised here) loaded by the loader and played by the no-sync oscillator at 5 V must be
// 440 Hz within 0.01 % and a clean sine.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/oscillator/osc_rig.h"

namespace {

constexpr double kRate = 48000;

float sineTable(int, int i) { return static_cast<float>(std::sin(2.0 * std::numbers::pi * i / 4096.0)); }

// Frequency from the rising zero crossings, each placed by linear interpolation.
double measuredFrequency(const std::vector<float>& x, std::size_t from) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t n = from + 1; n < x.size(); ++n) {
        if (x[n - 1] < 0.0f && x[n] >= 0.0f) {
            const double at =
                static_cast<double>(n - 1) +
                static_cast<double>(x[n - 1]) / (static_cast<double>(x[n - 1]) - static_cast<double>(x[n]));
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return (crossings - 1) * kRate / (last - first);
}

// Largest distance from the least-squares sine a·sin + b·cos at frequency f.
double distanceFromSine(const std::vector<float>& x, std::size_t from, double f, double* amplitude) {
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (std::size_t n = from; n < x.size(); ++n) {
        const double w = 2 * std::numbers::pi * f * static_cast<double>(n) / kRate;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += static_cast<double>(x[n]) * s;
        xc += static_cast<double>(x[n]) * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    *amplitude = std::hypot(a, b);
    double worst = 0;
    for (std::size_t n = from; n < x.size(); ++n) {
        const double w = 2 * std::numbers::pi * f * static_cast<double>(n) / kRate;
        worst = std::max(worst, std::fabs(static_cast<double>(x[n]) - (a * std::sin(w) + b * std::cos(w))));
    }
    return worst;
}

TEST(OscillatorEndToEnd, ASineSetAtFiveVoltsIs440HzAndAPureSine) {
    vorlane::test::oscillator::OscRig rig(false, kRate, 3, sineTable, 0.5);
    rig.wireGains();
    rig.host.set("osc.Interpolation lookup", 1);
    rig.host.set("osc.Mix wav", 0.0);  // both waves, evenly
    rig.host.run(static_cast<int64_t>(kRate));
    const std::vector<float>& out = rig.out("Mix out");
    const double f = measuredFrequency(out, 100);
    EXPECT_NEAR(f / 440.0, 1.0, 1e-4) << f << " Hz";
    double amplitude = 0;
    EXPECT_LT(distanceFromSine(out, 100, f, &amplitude), 1e-4);
    EXPECT_NEAR(amplitude, 1.0, 1e-4);
}

}  // namespace
