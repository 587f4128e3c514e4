#pragma once
// A straightforward reference of the distortion's curves and routines, one sample at a time:
// single precision for the 1× and 2× routines (the order of the filter's additions shows in
// their output), double precision throughout for the 4× routines. No host types; the tests
// compare the plug-in with it and the benchmarks time it beside the plug-in.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace vorlane::test::distortion {

inline constexpr int kSoftFloats = 10002;
inline constexpr int kTanhFloats = 20002;

struct Tables {
    const float* soft_exp = nullptr;
    const float* soft_tanh = nullptr;
    const float* tanh = nullptr;
};

// Constant values of the control inputs (sample values).
struct Params {
    float distortion = 1.0f;
    float gain = 1.0f;
    float level = 1.0f;
    float soft = 0.0f;
    float boost_in = 1.0f;
};

// Every input's samples.
struct Pins {
    const float* in;
    const float* distortion;
    const float* gain;
    const float* level;
    const float* soft;
    const float* boost_in;
};

template <class T>
T lookup(const float* table, T position) {
    const T n = std::floor(position);
    const auto i = static_cast<std::size_t>(n);
    return static_cast<T>(table[i]) + (static_cast<T>(table[i + 1]) - static_cast<T>(table[i])) * (position - n);
}

template <class T>
T curveA(T u, T soft, T distortion, const Tables& t) {
    const T sign = u < 0 ? T(-1) : T(1);
    const T c = std::min(std::fabs(u), T(1));
    const T e = lookup(t.soft_exp, c * T(10000));
    const T s = lookup(t.soft_tanh, c * T(10000));
    return u + ((e - c) * soft + c) * distortion * (s * sign - u);
}

template <class T>
T curveB(T u, const Tables& t) {
    const T e = std::clamp(u, T(-1), T(1));
    const T s = lookup(t.tanh, (e + T(1)) * T(10000));
    return u + (s - u) * std::fabs(e);
}

// w[n] = b0·x[n] + Σ_{j=1…6} (b_j·x[n−j] − a_j·w[n−j]) in this order; out 0.98·w[n].
template <class T>
struct Lowpass {
    std::array<T, 7> b;
    std::array<T, 7> a;
    std::array<T, 7> x{};
    std::array<T, 7> w{};

    T operator()(T input) {
        for (int j = 6; j > 0; --j) x[j] = x[j - 1];
        x[0] = input;
        T sum = b[0] * x[0];
        for (int j = 1; j <= 6; ++j) sum = sum + (b[j] * x[j] - a[j] * w[j]);
        for (int j = 6; j > 1; --j) w[j] = w[j - 1];
        w[1] = sum;
        return T(0.98) * sum;
    }
};

template <class T>
Lowpass<T> binomial(T scale, std::array<T, 6> a) {
    Lowpass<T> f;
    const T counts[7] = {1, 6, 15, 20, 15, 6, 1};
    for (int j = 0; j < 7; ++j) f.b[j] = scale * counts[j];
    f.a = {T(0), a[0], a[1], a[2], a[3], a[4], a[5]};
    return f;
}

inline Lowpass<float> twiceFilter() {
    return binomial<float>(0.0027072853f, {-2.8881257f, 4.7420864f, -4.9320402f, 3.4011915f, -1.4654133f, 0.31720394f});
}
inline Lowpass<double> fourTimesFilter() {
    return binomial<double>(5.014767713646144e-05, {-4.88634302549356, 10.440839689266676, -12.424898405841082,
                                                    8.662599558972373, -3.3510176688751123, 0.5619532297293205});
}

// One distortion: start() chooses "over" (or the bypass) and clears the state; sample() gives
// Out for sample n of the pins.
class ReferenceDistortion {
public:
    explicit ReferenceDistortion(const Tables& tables) : t_(tables) {}

    void start(int over, bool dist_on) {
        over_ = over;
        dist_on_ = dist_on;
        prev_f_ = 0;
        prev_d_ = 0;
        up2_ = down2_ = twiceFilter();
        up4_ = down4_ = fourTimesFilter();
    }

    double sample(const Pins& p, std::size_t n) {
        const float x = p.in[n];
        const float gl = p.gain[n] * p.level[n];
        if (!dist_on_) return p.gain[n] * x * p.level[n];
        const bool curve_a = over_ < 3;
        const int factor = over_ % 3 == 0 ? 1 : over_ % 3 == 1 ? 2 : 4;
        const float soft = p.soft[n];
        const float distortion = p.distortion[n];
        if (factor == 4) {
            const double xd = x;
            const double b = xd * static_cast<double>(p.boost_in[n]);
            const double d = oversampled<double>(curve_a, 4, b, prev_d_, up4_, down4_, soft, distortion);
            return static_cast<double>(gl) * (curve_a ? d : xd + static_cast<double>(distortion) * (d - xd));
        }
        const float b = x * p.boost_in[n];
        float shaped;
        if (factor == 1)
            shaped = curve_a ? curveA<float>(b, soft, distortion, t_) : curveB<float>(b, t_);
        else
            shaped = oversampled<float>(curve_a, 2, b, prev_f_, up2_, down2_, soft, distortion);
        return curve_a ? shaped * gl : gl * (x + distortion * (shaped - x));
    }

private:
    // Sub-samples of T through filters of T; d(1) is returned.
    template <class T>
    T oversampled(bool curve_a, int factor, T b, T& prev, Lowpass<T>& up, Lowpass<T>& down, T soft, T distortion) {
        const T step = (b - prev) * (T(1) / static_cast<T>(factor));
        T first = 0;
        for (int i = 1; i <= factor; ++i) {
            const T s = up(prev + static_cast<T>(i) * step);
            const T shaped = curve_a ? curveA<T>(s, soft, distortion, t_) : curveB<T>(s, t_);
            const T d = down(shaped);
            if (i == 1) first = d;
        }
        prev = b;
        return first;
    }

    Tables t_;
    int over_ = 0;
    bool dist_on_ = true;
    float prev_f_ = 0;
    double prev_d_ = 0;
    Lowpass<float> up2_ = twiceFilter(), down2_ = twiceFilter();
    Lowpass<double> up4_ = fourTimesFilter(), down4_ = fourTimesFilter();
};

}  // namespace vorlane::test::distortion
