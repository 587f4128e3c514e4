#pragma once
// The generator's two harmonic filters: one table of kinds, each row the name the designer's
// "Filter type" list shows (a row's index is its value) and the window routine the generator
// runs for it. The designer's list and the generator's routines both come from here.
//
// A window W(k) at harmonic k, with corner F, ramp step c and the filter's remembered harmonic
// s, is built from two shapes, each a cosine of a single-precision argument squared in double
// and rounded:
//   lin(k)  = cos²(k·π/2 / F)
//   quad(k) = cos²((k² / F rounded to single)·π/2 / F)
// k / F < 1 is compared in double.
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "dsp/harmonic/angles.h"

namespace vorlane::dsp::harmonic {

// cos²(k π/2 / F): the argument rounded to single, the square in double, rounded.
inline float linearShape(int k, float f) {
    const float arg = static_cast<float>(k * static_cast<double>(kHalfPi) / static_cast<double>(f));
    const double c = std::cos(static_cast<double>(arg));
    return static_cast<float>(c * c);
}

// cos²((k² / F) π/2 / F), k² / F rounded to single first.
inline float quadraticShape(int k, float f) {
    const float q = static_cast<float>(static_cast<double>(k) * k / static_cast<double>(f));
    const float arg =
        static_cast<float>(static_cast<double>(q) * static_cast<double>(kHalfPi) / static_cast<double>(f));
    const double c = std::cos(static_cast<double>(arg));
    return static_cast<float>(c * c);
}

// A notch's recovery above its corner: shape + (1 − shape)·min((k − s)·c, 1), the ramp rounded
// to single before the comparison, the window evaluated in double and rounded.
inline float notchRecovery(float shape, int k, float remembered, float step) {
    float ramp = static_cast<float>((k - static_cast<double>(remembered)) * static_cast<double>(step));
    if (!(ramp < 1.0f)) ramp = 1.0f;
    return static_cast<float>(static_cast<double>(shape) +
                              (1.0 - static_cast<double>(shape)) * static_cast<double>(ramp));
}

inline bool belowCorner(int k, float corner) { return static_cast<double>(k) / static_cast<double>(corner) < 1.0; }

using Shape = float (*)(int k, float corner);
// The window at harmonic k; may update the remembered harmonic.
using WindowRoutine = float (*)(int k, float corner, float step, float& remembered);

// The shape at every harmonic: a comb of notches at F, 3F, 5F …
template <Shape kShape>
float combWindow(int k, float corner, float /*step*/, float& /*remembered*/) {
    return kShape(k, corner);
}

// The shape below the corner, 0 from there on.
template <Shape kShape>
float lowPassWindow(int k, float corner, float /*step*/, float& /*remembered*/) {
    return belowCorner(k, corner) ? kShape(k, corner) : 0.0f;
}

// One notch at F: below the corner the first shape (and the harmonic is remembered), from the
// corner on the second shape recovering over about F / 1.5 harmonics.
template <Shape kBelow, Shape kAbove>
float notchWindow(int k, float corner, float step, float& remembered) {
    if (belowCorner(k, corner)) {
        remembered = static_cast<float>(k);
        return kBelow(k, corner);
    }
    return notchRecovery(kAbove(k, corner), k, remembered, step);
}

struct FilterKind {
    std::string_view name;
    WindowRoutine window;
};

inline constexpr std::array kFilterKinds{
    FilterKind{"Ser N1", combWindow<linearShape>},
    FilterKind{"N1", notchWindow<linearShape, linearShape>},
    FilterKind{"LP1", lowPassWindow<linearShape>},
    FilterKind{"Ser N2", combWindow<quadraticShape>},
    FilterKind{"N2", notchWindow<quadraticShape, quadraticShape>},
    FilterKind{"LP2", lowPassWindow<quadraticShape>},
    FilterKind{"N2 N1", notchWindow<quadraticShape, linearShape>},
};
static_assert(kFilterKinds.size() == 7, "kinds 0 … 6");

// A kind outside the table (a data file may hold any number; the designer writes 0 … 6) runs
// the routine of "Ser N2": the quadratic shape at every harmonic.
inline constexpr std::size_t kKindOutsideTable = 3;
static_assert(kFilterKinds[kKindOutsideTable].name == "Ser N2");

// The window of a filter of `kind` at harmonic k; updates the remembered harmonic.
inline float filterWindow(int kind, int k, float corner, float step, float& remembered) {
    const bool listed = kind >= 0 && static_cast<std::size_t>(kind) < kFilterKinds.size();
    const std::size_t row = listed ? static_cast<std::size_t>(kind) : kKindOutsideTable;
    return kFilterKinds[row].window(k, corner, step, remembered);
}

}  // namespace vorlane::dsp::harmonic
