// The measuring helpers against signals whose answers are known in closed form.
#include "tests/support/measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace vorlane::test;

// At this rate the 500, 1000 and 3000 Hz sines below have periods of 96, 48 and 16 samples, so
// their buffers hold whole periods; the orthogonality and RMS checks rely on that.
constexpr double kRate = 48000.0;

TEST(Measure, ZeroCrossingsGiveTheFrequencyOfASine) {
    for (const double f : {27.5, 441.3, 9876.5}) {
        const std::vector<float> x = sineWave(f, kRate, 48000, 0.8, 1.0);
        EXPECT_NEAR(zeroCrossingFrequency(x, kRate) / f, 1.0, 1e-5)
            << f;  // linear placement, ~5 samples a period at most
    }
    EXPECT_EQ(zeroCrossingFrequency(sineWave(10.0, kRate, 4800), kRate), 0.0) << "half a period: one crossing";
}

TEST(Measure, SineFitGivesAmplitudePhaseAndTheLargestDeparture) {
    const std::vector<float> pure = sineWave(1000.0, kRate, 4800, 0.7, 0.3);
    const SineFit fit = fitSine(pure, 1000.0, kRate);
    EXPECT_NEAR(fit.amplitude, 0.7, 1e-7);
    EXPECT_NEAR(fit.phase, 0.3, 1e-6);
    // The samples are floats: rounding near 0.7 moves one by at most about 3e-8, so the bound
    // cannot be zero.
    EXPECT_LT(fit.worst, 1e-7);

    std::vector<float> distorted = pure;
    const std::vector<float> third = sineWave(3000.0, kRate, 4800, 0.01);
    for (std::size_t n = 0; n < distorted.size(); ++n) distorted[n] += third[n];
    const SineFit rough = fitSine(distorted, 1000.0, kRate);
    EXPECT_NEAR(rough.amplitude, 0.7, 1e-6) << "an orthogonal harmonic leaves the fit alone";
    // The residual is the added harmonic itself, whose 16-sample period puts a sample right on its
    // 0.01 peak.
    EXPECT_NEAR(rough.worst, 0.01, 1e-4);
}

TEST(Measure, RmsAndLevels) {
    EXPECT_NEAR(rms(sineWave(1000.0, kRate, 4800, 0.5)), 0.5 / std::numbers::sqrt2, 1e-7);  // 100 whole periods
    EXPECT_EQ(rms(std::vector<float>{}), 0.0);
    EXPECT_NEAR(levelDb(0.5), -6.0206, 1e-4);
    EXPECT_NEAR(levelDb(10.0), 20.0, 1e-12);
    const std::vector<float> in = sineWave(500.0, kRate, 9600);
    // The phase shift leaves the RMS alone over 100 whole periods, so only the amplitude ratio
    // counts: 20·log10(0.1) = -20 dB.
    const std::vector<float> out = sineWave(500.0, kRate, 9600, 0.1, 2.0);
    EXPECT_NEAR(gainDb(in, out), -20.0, 1e-4);
}

}  // namespace
