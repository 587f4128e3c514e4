#pragma once
// The sixth-order recursive low-pass that the oversampled routines run before and after their
// non-linear step (interpolation and decimation). Direct form with separate input and output
// histories; the coefficients are data and the sample type a parameter, so each module states
// its own set and its own precision.
//
//   w[n] = b0·x[n] + Σ_{j=1…6} (b_j·x[n−j] − a_j·w[n−j]),  added in the order j = 1 … 6
//   out  = 0.98·w[n]
//
// The order of the additions is fixed (in single precision it shows in the output), so one step
// is a chain of dependent operations; keep the filter in a local copy inside a sample loop so
// that its histories stay in registers.
#include <array>

namespace vorlane::dsp {

template <class T>
struct SixthOrderCoefficients {
    std::array<T, 7> b;  // b0 … b6
    std::array<T, 7> a;  // a[1] … a[6]; a[0] is not used
};

// b = scale × (1, 6, 15, 20, 15, 6, 1), the binomial numerator every set here uses.
template <class T>
constexpr SixthOrderCoefficients<T> binomialLowpass(T scale, T a1, T a2, T a3, T a4, T a5, T a6) {
    return {{scale * T(1), scale * T(6), scale * T(15), scale * T(20), scale * T(15), scale * T(6), scale * T(1)},
            {T(0), a1, a2, a3, a4, a5, a6}};
}

template <class T>
class SixthOrderLowpass {
public:
    explicit constexpr SixthOrderLowpass(const SixthOrderCoefficients<T>& coefficients) : c_(coefficients) {}

    void reset() {
        x_.fill(T(0));
        w_.fill(T(0));
    }

    T step(T x) {
        T w = c_.b[0] * x;
        for (int j = 1; j <= 6; ++j) w = w + (c_.b[j] * x_[j - 1] - c_.a[j] * w_[j - 1]);
        for (int j = 5; j > 0; --j) {
            x_[j] = x_[j - 1];
            w_[j] = w_[j - 1];
        }
        x_[0] = x;
        w_[0] = w;
        return static_cast<T>(0.98) * w;
    }

private:
    SixthOrderCoefficients<T> c_;
    std::array<T, 6> x_{};  // x[n−1] … x[n−6]
    std::array<T, 6> w_{};  // w[n−1] … w[n−6]
};

}  // namespace vorlane::dsp
