#pragma once
// The one float-to-integer conversion of the project: truncation toward zero,
// NaN to 0, values beyond the target type's range saturate at its limits.
// A raw cast of an out-of-range float is undefined behaviour; this is not.
#include <cmath>
#include <concepts>
#include <limits>

namespace vorlane {

template <std::integral Int, std::floating_point Real>
constexpr Int truncateTo(Real value) noexcept {
    if (value != value) return 0;  // NaN
    constexpr Real kLo = static_cast<Real>(std::numeric_limits<Int>::min());
    // max() + 1 is a power of two and therefore exact in every floating type.
    constexpr Real kHiExclusive = (static_cast<Real>(std::numeric_limits<Int>::max() / 2 + 1)) * Real(2);
    if (value <= kLo) return std::numeric_limits<Int>::min();
    if (value >= kHiExclusive) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace vorlane
