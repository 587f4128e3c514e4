#pragma once
// What the real-host tests ask of a recording: the pitch of a single note (YIN: the cumulative
// mean normalised difference of the signal against itself), where the spectrum peaks near an
// expected tone (the notes of a chord), levels in dBFS, and a brightness figure that falls when
// a filter closes. Header-only; checked against synthetic tones in sound_checks_test.cpp.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

namespace vorlane::test::hosts {

// Distance from `reference` to `frequency` in cents (positive: sharp).
inline double cents(double frequency, double reference) { return 1200.0 * std::log2(frequency / reference); }

inline bool allFinite(std::span<const float> x) {
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}

// Largest magnitude in dBFS (-inf for silence).
inline double peakDb(std::span<const float> x) {
    float peak = 0.0f;
    for (const float v : x) peak = std::max(peak, std::fabs(v));
    return 20.0 * std::log10(static_cast<double>(peak));
}

inline double rmsDb(std::span<const float> x) {
    double sum = 0.0;
    for (const float v : x) sum += static_cast<double>(v) * static_cast<double>(v);
    return 10.0 * std::log10(sum / static_cast<double>(std::max<std::size_t>(x.size(), 1)));
}

// RMS of the first difference over RMS of the signal: 2·sin(π f / rate) for a sine, so it grows
// with the weight of the upper partials.
inline double brightness(std::span<const float> x) {
    double level = 0.0;
    double slope = 0.0;
    for (std::size_t n = 1; n < x.size(); ++n) {
        const double d = static_cast<double>(x[n]) - static_cast<double>(x[n - 1]);
        slope += d * d;
        level += static_cast<double>(x[n]) * static_cast<double>(x[n]);
    }
    return level > 0.0 ? std::sqrt(slope / level) : 0.0;
}

// The fundamental frequency of a periodic signal in Hz, between `lowest` and `highest`; 0 when
// nothing in the segment repeats clearly enough. The period is read at the multiple of it nearest
// the longest lag, which makes the estimate a few times finer than one period's.
inline double pitchHz(std::span<const float> x, double rate, double lowest = 50.0, double highest = 2000.0) {
    const auto max_lag = static_cast<std::size_t>(rate / lowest);
    const auto min_lag = std::max<std::size_t>(2, static_cast<std::size_t>(rate / highest));
    if (x.size() < 2 * max_lag + 2) return 0.0;
    const std::size_t window = x.size() - max_lag - 1;
    std::vector<double> d(max_lag + 2, 0.0);
    for (std::size_t lag = 1; lag <= max_lag + 1; ++lag) {
        double sum = 0.0;
        for (std::size_t j = 0; j < window; ++j) {
            const double e = static_cast<double>(x[j]) - static_cast<double>(x[j + lag]);
            sum += e * e;
        }
        d[lag] = sum;
    }
    // Cumulative mean normalised difference: the first dip below the threshold is the period.
    double running = 0.0;
    std::vector<double> cmnd(max_lag + 2, 1.0);
    for (std::size_t lag = 1; lag <= max_lag + 1; ++lag) {
        running += d[lag];
        cmnd[lag] = running > 0.0 ? d[lag] * static_cast<double>(lag) / running : 1.0;
    }
    constexpr double kThreshold = 0.15;
    std::size_t period = 0;
    for (std::size_t lag = min_lag; lag <= max_lag; ++lag) {
        if (cmnd[lag] < kThreshold) {
            while (lag + 1 <= max_lag && cmnd[lag + 1] < cmnd[lag]) ++lag;
            period = lag;
            break;
        }
    }
    if (period == 0) return 0.0;
    // A parabola through the dip and its neighbours places it between samples; the same at the
    // largest multiple of the period within reach divides the remaining error by the multiple.
    const auto vertex = [&](std::size_t lag) {
        if (lag < 1 || lag + 1 > max_lag + 1) return static_cast<double>(lag);
        const double a = d[lag - 1], b = d[lag], c = d[lag + 1];
        const double curve = a - 2.0 * b + c;
        return static_cast<double>(lag) + (curve > 0.0 ? 0.5 * (a - c) / curve : 0.0);
    };
    const double first = vertex(period);
    const std::size_t multiple =
        std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(max_lag) / first));
    const auto centre = static_cast<std::size_t>(std::llround(first * static_cast<double>(multiple)));
    const std::size_t reach = std::min<std::size_t>(multiple / 8 + 2, std::max<std::size_t>(1, period / 2 - 1));
    std::size_t best = std::min(centre, max_lag);
    for (std::size_t lag = centre > reach ? centre - reach : 1; lag <= std::min(centre + reach, max_lag); ++lag)
        if (d[lag] < d[best]) best = lag;
    const double refined = vertex(best);
    return rate * static_cast<double>(multiple) / refined;
}

// `x` under a Hann window.
inline std::vector<double> hannWindowed(std::span<const float> x) {
    std::vector<double> w(x.size());
    const double n_total = static_cast<double>(x.size());
    for (std::size_t n = 0; n < x.size(); ++n)
        w[n] = static_cast<double>(x[n]) *
               (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / n_total));
    return w;
}

// Magnitude of the spectrum of `windowed` at `frequency` (the phasor turned by multiplication,
// renormalised now and then).
inline double spectrumAt(const std::vector<double>& windowed, double rate, double frequency) {
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    const std::complex<double> step = std::polar(1.0, -w);
    std::complex<double> phasor = 1.0;
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < windowed.size(); ++n) {
        sum += windowed[n] * phasor;
        phasor *= step;
        if ((n & 1023) == 1023) phasor /= std::abs(phasor);
    }
    return std::abs(sum);
}

struct SpectralPeak {
    double frequency = 0.0;      // where the spectrum is largest within ±60 cents of the expected tone
    double prominence_db = 0.0;  // how far it stands above the spectrum a quarter tone either side
};

// The tone of a chord near `expected`: the largest value of the spectrum within ±60 cents, on a
// half-cent grid refined by a parabola. Needs a segment of many periods (a quarter tone must
// be wider than the window's main lobe: 0.5 s and longer for notes near 200 Hz).
inline SpectralPeak peakNear(std::span<const float> x, double rate, double expected) {
    constexpr double kStepCents = 0.5;
    constexpr int kSteps = 120;  // each side
    const std::vector<double> windowed = hannWindowed(x);
    std::vector<double> magnitude(2 * kSteps + 1);
    const auto at = [&](int i) { return expected * std::pow(2.0, (i - kSteps) * kStepCents / 1200.0); };
    for (int i = 0; i <= 2 * kSteps; ++i) magnitude[static_cast<std::size_t>(i)] = spectrumAt(windowed, rate, at(i));
    const auto best = static_cast<int>(std::max_element(magnitude.begin(), magnitude.end()) - magnitude.begin());
    double offset = 0.0;
    if (best > 0 && best < 2 * kSteps) {
        const double a = magnitude[static_cast<std::size_t>(best - 1)];
        const double b = magnitude[static_cast<std::size_t>(best)];
        const double c = magnitude[static_cast<std::size_t>(best + 1)];
        const double curve = a - 2.0 * b + c;
        if (curve < 0.0) offset = 0.5 * (a - c) / curve;
    }
    SpectralPeak peak;
    peak.frequency = expected * std::pow(2.0, ((best - kSteps) + offset) * kStepCents / 1200.0);
    const double beside = std::max(spectrumAt(windowed, rate, peak.frequency * std::pow(2.0, -50.0 / 1200.0)),
                                   spectrumAt(windowed, rate, peak.frequency * std::pow(2.0, 50.0 / 1200.0)));
    peak.prominence_db = 20.0 * std::log10(magnitude[static_cast<std::size_t>(best)] /
                                           std::max(beside, std::numeric_limits<double>::min()));
    return peak;
}

}  // namespace vorlane::test::hosts
