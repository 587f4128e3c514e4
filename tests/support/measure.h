#pragma once
// Measuring helpers for tests that judge a signal by what it is rather than sample by sample:
// frequency from zero crossings, a least-squares sine fit (amplitude, phase, worst distance),
// RMS and levels in dB, and test sines to feed a module (a filter's response table: a sine per
// frequency in, the RMS ratio out, in dB).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace vorlane::test {

// Frequency in Hz from the rising zero crossings of `x`, each placed by linear interpolation
// between the samples around it; 0 when there are fewer than two crossings.
inline double zeroCrossingFrequency(std::span<const float> x, double sample_rate) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t n = 1; n < x.size(); ++n) {
        if (x[n - 1] < 0.0f && x[n] >= 0.0f) {
            const double before = static_cast<double>(x[n - 1]);
            const double at = static_cast<double>(n - 1) + before / (before - static_cast<double>(x[n]));
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * sample_rate / (last - first);
}

// x[n] ≈ amplitude · sin(2π f n / rate + phase), n counted from the span's start.
struct SineFit {
    double amplitude = 0.0;
    double phase = 0.0;  // radians, in (-π, π]
    double worst = 0.0;  // largest distance of a sample from the fitted sine
};

// The least-squares sine a·sin + b·cos at `frequency`.
inline SineFit fitSine(std::span<const float> x, double frequency, double sample_rate) {
    const double w = 2.0 * std::numbers::pi * frequency / sample_rate;
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double s = std::sin(w * static_cast<double>(n));
        const double c = std::cos(w * static_cast<double>(n));
        const double v = static_cast<double>(x[n]);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += v * s;
        xc += v * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    SineFit fit{std::hypot(a, b), std::atan2(b, a), 0.0};
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double model = a * std::sin(w * static_cast<double>(n)) + b * std::cos(w * static_cast<double>(n));
        fit.worst = std::max(fit.worst, std::fabs(static_cast<double>(x[n]) - model));
    }
    return fit;
}

inline double rms(std::span<const float> x) {
    if (x.empty()) return 0.0;
    double sum = 0.0;
    for (const float v : x) sum += static_cast<double>(v) * static_cast<double>(v);
    return std::sqrt(sum / static_cast<double>(x.size()));
}

// 20·log10 of an amplitude ratio (-inf for 0).
inline double levelDb(double ratio) { return 20.0 * std::log10(ratio); }

// Gain in dB from the RMS of `in` to the RMS of `out`.
inline double gainDb(std::span<const float> in, std::span<const float> out) { return levelDb(rms(out) / rms(in)); }

// `count` samples of amplitude · sin(2π f n / rate + phase), computed in double precision.
inline std::vector<float> sineWave(double frequency, double sample_rate, std::size_t count, double amplitude = 1.0,
                                   double phase = 0.0) {
    std::vector<float> x(count);
    const double w = 2.0 * std::numbers::pi * frequency / sample_rate;
    for (std::size_t n = 0; n < count; ++n)
        x[n] = static_cast<float>(amplitude * std::sin(w * static_cast<double>(n) + phase));
    return x;
}

}  // namespace vorlane::test
