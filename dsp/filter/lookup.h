#pragma once
// Reading the filter's coefficient tables. Every shared table is indexed by a control value
// times 10000 (one entry per millivolt of the Cutoff scale) and read with linear interpolation;
// the small constant tables are read the same way at their own scale.
//
// Bounds: a mode clamps Cutoff before a lookup, so those positions stay inside the filled range.
// Positions formed from Res, "SVF Poles" or the saturating modes' effective cutoff are not
// clamped by the modes; the bounded readers below keep them inside their tables while leaving
// every in-range position's arithmetic exactly as it is.
#include <array>
#include <cstddef>

#include "common/float_to_int.h"

namespace vorlane::dsp::filter {

// A closed interval of control values.
struct Range {
    float lo;
    float hi;
};

// v limited to lo … hi. NaN goes to lo, so that a clamped value is always a usable position.
// (Two selects, so that it compiles to max and min without branches.)
constexpr float clampTo(float v, float lo, float hi) {
    const float above_lo = v > lo ? v : lo;
    return above_lo < hi ? above_lo : hi;
}
constexpr float clampTo(float v, Range range) { return clampTo(v, range.lo, range.hi); }

// The same limit for a signal inside a feedback loop, where it is nearly always within range:
// as branches, a predicted in-range value adds nothing to the loop's chain of dependent steps.
inline float limitSignal(float v, float lo, float hi) {
    if (v > hi) [[unlikely]]
        return hi;
    if (!(v >= lo)) [[unlikely]]
        return lo;
    return v;
}

// T[n] + (T[n+1] − T[n])·φ at `position` (table units). The position must already lie in
// 0 … count − 2 (clamped control values and the saturation curve's bounded argument do), so the
// truncation below is of a checked, finite value.
inline float interpolate(const float* table, float position) {
    const int n = static_cast<int>(position);
    const float phi = position - static_cast<float>(n);
    return table[n] + (table[n + 1] - table[n]) * phi;
}

// The shared-table lookup of a clamped control value.
inline float lookup(const float* table, float clamped_value) { return interpolate(table, clamped_value * 10000.0f); }

// The entry at trunc(value·10000) without interpolation, the index kept in 0 … last.
inline float entryAt(const float* table, float value, int last) {
    int n = vorlane::truncateTo<int>(value * 10000.0f);
    n = n < 0 ? 0 : (n > last ? last : n);
    return table[n];
}

// X[n] + (X[n+1] − X[n])·φ at a position in entries, for the small constant tables. The
// position is limited to 0 … N − 1 and n to N − 2: below N − 1 nothing changes, and the top
// entry is reached with φ = 1 instead of reading past the end.
template <std::size_t N>
inline float smallLookup(const std::array<float, N>& table, float position) {
    static_assert(N >= 2);
    const float at = clampTo(position, 0.0f, static_cast<float>(N - 1));
    int n = vorlane::truncateTo<int>(at);
    if (n > static_cast<int>(N) - 2) n = static_cast<int>(N) - 2;
    const float phi = at - static_cast<float>(n);
    return table[static_cast<std::size_t>(n)] +
           (table[static_cast<std::size_t>(n) + 1] - table[static_cast<std::size_t>(n)]) * phi;
}

}  // namespace vorlane::dsp::filter
