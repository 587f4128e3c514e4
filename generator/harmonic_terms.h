#pragma once
// The per-harmonic terms of synthesis, each with its precision: values named as floats are
// rounded to single precision; the angle constants take part in double arithmetic;
// transcendental functions are evaluated in double on their single-precision argument.
#include <cmath>

#include "dsp/harmonic/angles.h"

namespace vorlane::generator::terms {

using dsp::harmonic::kHalfPi;
using dsp::harmonic::kPi;
using dsp::harmonic::kTwoPi;

// cos(k pi/2 / Np) raised to M + 1: cos rounded to single, its M-th power by pow in double
// rounded to single, their product in single precision.
inline float sigma(int k, float np, float m) {
    const float arg = static_cast<float>(k * static_cast<double>(kHalfPi) / static_cast<double>(np));
    const float c = static_cast<float>(std::cos(static_cast<double>(arg)));
    const float power = static_cast<float>(std::pow(static_cast<double>(c), static_cast<double>(m)));
    return c * power;
}

// |a|^K by pow in double, rounded to single, negated for a negative amplitude.
inline float amplitudePower(float a, float k) {
    const float magnitude = static_cast<float>(std::pow(std::fabs(static_cast<double>(a)), static_cast<double>(k)));
    return a < 0.0f ? -magnitude : magnitude;
}

// The harmonic's phase in radians without the sample angle: (phase + gp) x pi, in double.
inline double phaseBase(float phase, float phase_shift) {
    return (static_cast<double>(phase) + static_cast<double>(phase_shift)) * static_cast<double>(kPi);
}

// The sine's angle phi x k, rounded to single, with phi = phase base + x rounded to single
// and folded once into [0, 2pi).
inline float harmonicAngle(double base, double x, int k) {
    float phi = static_cast<float>(base + x);
    if (phi >= kTwoPi) phi = static_cast<float>(static_cast<double>(phi) - static_cast<double>(kTwoPi));
    if (phi < 0.0f) phi = static_cast<float>(static_cast<double>(phi) + static_cast<double>(kTwoPi));
    return static_cast<float>(static_cast<double>(phi) * k);
}

// y = E x sin(phi x k) x Level.
inline float harmonicValue(double base, double x, int k, float e, float level) {
    const float s = static_cast<float>(std::sin(static_cast<double>(harmonicAngle(base, x, k))));
    return static_cast<float>(static_cast<double>(e) * static_cast<double>(s) * static_cast<double>(level));
}

// Gibbs mode factor ((Np - k) gm + k) / Np: Np - k in single, the rest in double, rounded.
inline float gibbsFactor(int k, float np, float gm) {
    const float rest = np - static_cast<float>(k);
    return static_cast<float>((static_cast<double>(rest) * static_cast<double>(gm) + k) / static_cast<double>(np));
}

}  // namespace vorlane::generator::terms
