#pragma once
// sin(x) rounded to single precision, exactly as (float)std::sin(x), for the float angles of
// synthesis, without calling std::sin most of the time.
//
// A short double-precision evaluation (Cody-Waite reduction by pi/2 in three parts, the
// classic degree-13 sine and degree-14 cosine kernels) is within 1e-15 relative plus 1e-26
// absolute of the true sine; std::sin is within one double ulp of it. When the whole interval
// of 1e-13 relative plus 1e-24 absolute around the short result rounds to one float, that
// float is what (float)std::sin gives; otherwise (about one angle in a million) std::sin is
// called. Angles outside [0, 1e5] or not finite always take std::sin.
#include <cmath>

namespace vorlane::generator {

inline float sineToFloat(float angle) {
    const double x = static_cast<double>(angle);
    if (!(x >= 0.0 && x <= 1e5)) return static_cast<float>(std::sin(x));

    constexpr double kInvHalfPi = 6.36619772367581382433e-01;
    constexpr double kHalfPi1 = 1.57079632673412561417e+00;  // 33 bits: n x part exact
    constexpr double kHalfPi2 = 6.07710050630396597660e-11;
    constexpr double kHalfPi3 = 2.02226624871116645580e-21;
    const double n = std::nearbyint(x * kInvHalfPi);
    const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;

    const double z = r * r;
    double value;
    const long quadrant = static_cast<long>(n) & 3;
    if ((quadrant & 1) == 0) {
        constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                         kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                         kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
        const double p = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
        value = r + z * r * (kS1 + z * p);
    } else {
        constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                         kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                         kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;
        const double p = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
        value = 1.0 - (0.5 * z - z * p);
    }
    if (quadrant >= 2) value = -value;

    const double margin = std::fabs(value) * 1e-13 + 1e-24;
    const float low = static_cast<float>(value - margin);
    const float high = static_cast<float>(value + margin);
    if (low == high) return low;
    return static_cast<float>(std::sin(x));
}

}  // namespace vorlane::generator
