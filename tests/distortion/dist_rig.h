#pragma once
// The distortion through the host with its real plug-in file, and a straightforward reference of
// its curves and routines kept here: single precision for the 1× and 2× routines (the order of the
// filter's additions shows in their output), double precision throughout for the 4× routines.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/host.h"

namespace dist_test {

inline constexpr int kSoftFloats = 10002;
inline constexpr int kTanhFloats = 20002;

struct Tables {
    const float* soft_exp = nullptr;
    const float* soft_tanh = nullptr;
    const float* tanh = nullptr;
};

// The tables as the host holds them (after the first instance opened).
inline Tables hostTables(vorlane::host::Host& host) {
    auto& shared = host.engine().sharedTables();
    return {shared.allocate("M_QZ_S_EXP", kSoftFloats).data, shared.allocate("M_QZ_S_TANH", kSoftFloats).data,
            shared.allocate("M_QZ_TANH", kTanhFloats).data};
}

// Constant values of the control inputs (sample values).
struct Params {
    float distortion = 1.0f;
    float gain = 1.0f;
    float level = 1.0f;
    float soft = 0.0f;
    float boost_in = 1.0f;
};

// A source ("signal" of that shape; noise by default) wired to "In"; "In" and "Out" recorded.
// Without a shape "In" is left unwired, a constant.
struct DistRig {
    vorlane::host::Host host;

    explicit DistRig(int block_size = 1024, const char* shape = "noise", double level = 1.2, double frequency = 440)
        : host(options(block_size)) {
        host.add("dist", "QZ-DIST5");
        host.record("dist.Out");
        if (shape == nullptr) return;
        host.add("src", "signal");
        host.set("src.Shape", shape);
        host.set("src.Level", level);
        host.set("src.Frequency", frequency);
        host.connect("src.Out", "dist.In");
        host.record("src.Out");
    }

    void set(const Params& p, int over, int dist_on = 1) {
        host.set("dist.Distortion", static_cast<double>(p.distortion));
        host.set("dist.Gain", static_cast<double>(p.gain));
        host.set("dist.Level", static_cast<double>(p.level));
        host.set("dist.Soft", static_cast<double>(p.soft));
        host.set("dist.Boost in", static_cast<double>(p.boost_in));
        host.set("dist.over", over);
        host.set("dist.Dist On", dist_on);
    }

    const std::vector<float>& in() const { return host.recorded("src.Out"); }
    const std::vector<float>& out() const { return host.recorded("dist.Out"); }

    static vorlane::host::HostOptions options(int block_size) {
        vorlane::host::HostOptions o;
        o.block_size = block_size;
        return o;
    }
};

// ---- reference ----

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

// From sample `from` on: "over" (or the bypass), with all state reset at `from`.
struct Segment {
    int from = 0;
    int over = 0;
    bool dist_on = true;
};

// The oversampled routine of one curve: sub-samples of T through filters of T.
template <class T>
T oversampled(bool curve_a, int factor, T b, T& prev, Lowpass<T>& up, Lowpass<T>& down, const Params& p,
              const Tables& t) {
    const T step = (b - prev) * (T(1) / static_cast<T>(factor));
    T first = 0;
    for (int i = 1; i <= factor; ++i) {
        const T s = up(prev + static_cast<T>(i) * step);
        const T shaped = curve_a ? curveA<T>(s, p.soft, p.distortion, t) : curveB<T>(s, t);
        const T d = down(shaped);
        if (i == 1) first = d;
    }
    prev = b;
    return first;
}

// Out for every input sample. 1× and 2× in float; 4× in double.
inline std::vector<double> reference(const std::vector<float>& in, const Params& p, const Tables& t,
                                     const std::vector<Segment>& segments) {
    std::vector<double> out(in.size());
    std::size_t next = 0;
    Segment now;
    float prev_f = 0;
    double prev_d = 0;
    Lowpass<float> up2 = twiceFilter(), down2 = twiceFilter();
    Lowpass<double> up4 = fourTimesFilter(), down4 = fourTimesFilter();
    for (std::size_t n = 0; n < in.size(); ++n) {
        if (next < segments.size() && static_cast<std::size_t>(segments[next].from) == n) {
            now = segments[next++];
            prev_f = 0;
            prev_d = 0;
            up2 = twiceFilter(), down2 = twiceFilter();
            up4 = fourTimesFilter(), down4 = fourTimesFilter();
        }
        const float x = in[n];
        const float gl = p.gain * p.level;
        if (!now.dist_on) {
            out[n] = p.gain * x * p.level;
            continue;
        }
        const bool curve_a = now.over < 3;
        const int factor = now.over % 3 == 0 ? 1 : now.over % 3 == 1 ? 2 : 4;
        if (factor == 4) {
            const double b = static_cast<double>(x) * p.boost_in;
            const double d = oversampled<double>(curve_a, 4, b, prev_d, up4, down4, p, t);
            out[n] = curve_a ? static_cast<double>(gl) * d : (x + p.distortion * (d - x)) * static_cast<double>(gl);
            continue;
        }
        const float b = x * p.boost_in;
        float shaped;
        if (factor == 1)
            shaped = curve_a ? curveA<float>(b, p.soft, p.distortion, t) : curveB<float>(b, t);
        else
            shaped = oversampled<float>(curve_a, 2, b, prev_f, up2, down2, p, t);
        out[n] = curve_a ? shaped * gl : gl * (x + p.distortion * (shaped - x));
    }
    return out;
}

}  // namespace dist_test
