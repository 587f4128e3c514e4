// The measures the real-host tests judge recordings by, on tones whose answers are known: rich
// harmonic tones (as a filtered, distorted oscillator gives) and chords of them.
#include "tests/hosts/sound_checks.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/hosts/midi_sequence.h"

namespace vorlane::test::hosts {
namespace {

constexpr double kRate = 48000.0;

// Sum of the first eight partials at 1/k, each with its own phase; `seconds` long.
std::vector<float> harmonicTone(double frequency, double seconds, double amplitude = 0.2) {
    std::vector<float> x(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t n = 0; n < x.size(); ++n) {
        double v = 0.0;
        for (int k = 1; k <= 8; ++k)
            v += std::sin(2.0 * std::numbers::pi * k * frequency * static_cast<double>(n) / kRate + 0.7 * k) / k;
        x[n] = static_cast<float>(amplitude * v);
    }
    return x;
}

std::vector<float> mixed(const std::vector<std::vector<float>>& tones) {
    std::vector<float> sum(tones.front().size(), 0.0f);
    for (const auto& tone : tones)
        for (std::size_t n = 0; n < sum.size(); ++n) sum[n] += tone[n];
    return sum;
}

TEST(SoundChecks, FindsThePitchOfAHarmonicToneWithinATenthOfACent) {
    // From a low A to a high A, in segments as short as the tests' note windows.
    for (const double key : {45.0, 57.0, 60.0, 64.0, 69.4, 81.0, 93.0}) {
        SCOPED_TRACE(key);
        const double f = keyFrequency(key);
        EXPECT_NEAR(cents(pitchHz(harmonicTone(f, 0.25), kRate), f), 0.0, 0.1);
    }
}

TEST(SoundChecks, FindsNoPitchInSilenceOrNoise) {
    EXPECT_EQ(pitchHz(std::vector<float>(12000, 0.0f), kRate), 0.0);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> noise(12000);
    for (float& v : noise) v = uniform(random);
    EXPECT_EQ(pitchHz(noise, kRate), 0.0);
}

TEST(SoundChecks, FindsEachToneOfAChordAndNoToneThatIsNotInIt) {
    const double a3 = keyFrequency(57), c4 = keyFrequency(60), e4 = keyFrequency(64);
    const std::vector<float> chord = mixed({harmonicTone(a3, 0.7), harmonicTone(c4, 0.7), harmonicTone(e4, 0.7)});
    for (const double f : {a3, c4, e4}) {
        SCOPED_TRACE(f);
        const SpectralPeak peak = peakNear(chord, kRate, f);
        EXPECT_NEAR(cents(peak.frequency, f), 0.0, 0.5);
        EXPECT_GT(peak.prominence_db, 20.0);
    }
    // G4 is not played (nor is any partial of the chord near it).
    EXPECT_LT(peakNear(chord, kRate, keyFrequency(67)).prominence_db, 6.0);
    // A tone a semitone off is not taken for the note.
    const std::vector<float> off = harmonicTone(keyFrequency(58), 0.7);
    EXPECT_GT(std::fabs(cents(peakNear(off, kRate, a3).frequency, a3)), 50.0);
}

TEST(SoundChecks, BrightnessOfASineFollowsItsFrequencyAndGrowsWithPartials) {
    const auto sine = [](double f) {
        std::vector<float> x(24000);
        for (std::size_t n = 0; n < x.size(); ++n)
            x[n] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * f * static_cast<double>(n) / kRate));
        return x;
    };
    for (const double f : {100.0, 1000.0, 5000.0})
        EXPECT_NEAR(brightness(sine(f)), 2.0 * std::sin(std::numbers::pi * f / kRate), 1e-3) << f;
    EXPECT_GT(brightness(harmonicTone(220.0, 0.5)), 2.0 * brightness(sine(220.0)));
}

}  // namespace
}  // namespace vorlane::test::hosts
