#pragma once
// The distortion's per-sample routines, one per "over" value and the bypass, over plain sample
// buffers. b = In·"Boost in" is the boosted input; every other value is the current sample of
// its pin.
//
//   x1 A  Out = curveA(b)·(Gain·Level)
//   x1 B  Out = Gain·Level·(In + Distortion·(curveB(b) − In))
//   xN A  Out = Gain·Level·d(1)
//   xN B  Out = (In + Distortion·(d(1) − In))·(Gain·Level)
//   bypass Out = Gain·In·Level
//
// Oversampled (N = 2 or 4), per input sample with prev the previous boosted input:
// step = (b − prev)·(1/N); for i = 1 … N: s = up(prev + i·step), d(i) = down(curve(s));
// prev = b. Only d(1) reaches Out; the other sub-samples advance the decimation filter. The 2×
// filters run in single precision, the 4× filters — and the curve between them — in double.
#include <utility>

#include "dsp/distortion/curves.h"
#include "dsp/oversampling_filter.h"

namespace vorlane::dsp {

// The pins' buffers, already advanced to the routine's start offset.
struct DistortionFrame {
    const float* in = nullptr;
    const float* distortion = nullptr;
    const float* gain = nullptr;
    const float* level = nullptr;
    const float* soft = nullptr;
    const float* boost_in = nullptr;
    float* out = nullptr;
};

inline constexpr SixthOrderCoefficients<float> kTwiceOversampling =
    binomialLowpass<float>(0.0027072853f, -2.8881257f, 4.7420864f, -4.9320402f, 3.4011915f, -1.4654133f, 0.31720394f);
inline constexpr SixthOrderCoefficients<double> kFourTimesOversampling =
    binomialLowpass<double>(5.014767713646144e-05, -4.88634302549356, 10.440839689266676, -12.424898405841082,
                            8.662599558972373, -3.3510176688751123, 0.5619532297293205);

// Interpolation and decimation filters of one oversampling factor.
template <class S>
struct OversamplingPair {
    explicit constexpr OversamplingPair(const SixthOrderCoefficients<S>& coefficients)
        : up(coefficients), down(coefficients) {}
    void reset() {
        up.reset();
        down.reset();
    }
    SixthOrderLowpass<S> up;
    SixthOrderLowpass<S> down;
};

enum class Curve { kA, kB };

inline void runBypass(const DistortionFrame& f, int count) {
    for (int i = 0; i < count; ++i) f.out[i] = f.gain[i] * f.in[i] * f.level[i];
}

template <Curve kCurve>
inline void runPlain(const DistortionFrame& f, int count, const ShapeTables& tables) {
    for (int i = 0; i < count; ++i) {
        const float b = f.in[i] * f.boost_in[i];
        const float gain_level = f.gain[i] * f.level[i];
        if constexpr (kCurve == Curve::kA) {
            f.out[i] = curveA(b, f.soft[i], f.distortion[i], tables) * gain_level;
        } else {
            const float in = f.in[i];
            f.out[i] = gain_level * (in + f.distortion[i] * (curveB(b, tables) - in));
        }
    }
}

namespace detail {

// Interpolation of one input sample: the kFactor sub-samples out of the interpolation filter.
template <int kFactor, class S>
inline void interpolate(SixthOrderLowpass<S>& up, float previous, float b, S (&sub)[kFactor]) {
    constexpr float kStepScale = kFactor == 2 ? 0.5f : 0.25f;
    const float step = (b - previous) * kStepScale;
    [&]<int... k>(std::integer_sequence<int, k...>) {
        ((sub[k] = up.step(static_cast<S>(previous + static_cast<float>(k + 1) * step))), ...);
    }
    (std::make_integer_sequence<int, kFactor>{});
}

// Shaping of one input sample's sub-samples.
template <Curve kCurve, int kFactor, class S>
inline void shape(const S (&sub)[kFactor], const DistortionFrame& f, int i, const ShapeTables& tables,
                  S (&shaped)[kFactor]) {
    const float soft = f.soft[i];
    const float distortion = f.distortion[i];
    for (int k = 0; k < kFactor; ++k) {
        if constexpr (kCurve == Curve::kA)
            shaped[k] = curveA(sub[k], soft, distortion, tables);
        else
            shaped[k] = curveB(sub[k], tables);
    }
}

// Decimation of one input sample's shaped sub-samples, and its output.
template <Curve kCurve, int kFactor, class S>
inline void decimate(SixthOrderLowpass<S>& down, const S (&shaped)[kFactor], const DistortionFrame& f, int i) {
    const S first = down.step(shaped[0]);  // d(1), the only one that reaches Out
    for (int k = 1; k < kFactor; ++k) down.step(shaped[k]);
    const float gain_level = f.gain[i] * f.level[i];
    if constexpr (kCurve == Curve::kA) {
        f.out[i] = static_cast<float>(static_cast<S>(gain_level) * first);
    } else {
        const S in = static_cast<S>(f.in[i]);
        const S distortion = static_cast<S>(f.distortion[i]);
        f.out[i] = static_cast<float>((in + distortion * (first - in)) * static_cast<S>(gain_level));
    }
}

}  // namespace detail

// kFactor 2 with S = float, 4 with S = double. `prev` is the previous boosted input.
//
// The two filters are independent chains of dependent operations, but the decimation filter
// waits for the shaped sub-samples, and the shaping for the interpolated ones. The loop is
// therefore skewed: one pass decimates sample i − 2, shapes sample i − 1 and interpolates
// sample i, whose inputs are all ready, so the processor works on the chains at once instead
// of queueing work that waits. Every filter still sees its inputs in order.
template <Curve kCurve, int kFactor, class S>
inline void runOversampled(const DistortionFrame& f, int count, const ShapeTables& tables, OversamplingPair<S>& filters,
                           float& prev) {
    static_assert(kFactor == 2 || kFactor == 4);
    // Local copies keep the histories in registers for the whole block.
    SixthOrderLowpass<S> up = filters.up;
    SixthOrderLowpass<S> down = filters.down;
    float previous = prev;
    S sub[kFactor]{};
    S shaped[kFactor]{};
    for (int i = 0; i < count + 2; ++i) {
        if (i >= 2) detail::decimate<kCurve>(down, shaped, f, i - 2);
        if (i >= 1 && i <= count) detail::shape<kCurve>(sub, f, i - 1, tables, shaped);
        if (i < count) {
            const float b = f.in[i] * f.boost_in[i];
            detail::interpolate(up, previous, b, sub);
            previous = b;
        }
    }
    filters.up = up;
    filters.down = down;
    prev = previous;
}

}  // namespace vorlane::dsp
