#pragma once
// The oversampled saturating modes: Mg*, Mgd*, LP18*, LP18d*, Synthi*, Vcs3*. Each input sample
// becomes two sub-samples (linear steps from the previous input through the interpolation
// filter); the ladder runs on each with its non-linearity inside the feedback loop; the
// decimation filter's output for the first sub-sample is the result.
#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/filter/ladder_modes.h"
#include "dsp/filter/lookup.h"
#include "dsp/filter/mode_kernel.h"
#include "dsp/filter/stages.h"
#include "dsp/oversampling_filter.h"

namespace vorlane::dsp::filter {

// The 2× interpolation and decimation filter: 0.00312097·(1, 6, 15, 20, 15, 6, 1) over the a's.
inline constexpr SixthOrderCoefficients<float> kOversamplingFilter =
    binomialLowpass(0.00312097f, -2.7638726f, 4.4769044f, -4.6205797f, 3.1924593f, -1.3892148f, 0.3078565f);

struct OversampledLadder {
    std::array<Stage, 5> y;
    float previous_input = 0.0f;  // the driving value of the previous input sample
    SixthOrderLowpass<float> interpolation{kOversamplingFilter};
    SixthOrderLowpass<float> decimation{kOversamplingFilter};
};

// The saturation curve: "m_o_Tanh" at (w + 1)·10000, for w within −1 … 1.
inline float saturate(const Context& ctx, float w) { return interpolate(ctx.table(kTanh), (w + 1.0f) * 10000.0f); }

// One input sample of an oversampled mode, driving value e: two sub-samples from the previous
// driving value in steps of (e − prev)/2, each through the interpolation filter, the mode's
// sub-sample step `sub` and the decimation filter. The first sub-sample's result is returned;
// the second only advances the decimation filter.
template <class SubStep>
inline float oversample(OversampledLadder& s, float e, SubStep sub) {
    const float prev = s.previous_input;
    const float step = (e - prev) * 0.5f;
    const float first = s.decimation.step(sub(s.interpolation.step(prev + 1.0f * step)));
    s.decimation.step(sub(s.interpolation.step(prev + 2.0f * step)));
    s.previous_input = e;
    return first;
}

// 4·Tanh(x/4) with x limited to ±4: the saturation of Mg*, LP18* and LP18d*.
inline float softClip(const Context& ctx, float x) { return 4.0f * saturate(ctx, limitSignal(x, -4.0f, 4.0f) * 0.25f); }

// Mg* (kCubic false) and Mgd* (kCubic true, a cubic term on y4 instead of the table curve) on the
// 2·fs four-pole tables.
template <bool kCubic>
struct MoogLike {
    using State = OversampledLadder;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls& ctl) {
        lookupPole(c, ctx, kOk0x2, clamped);
        c.scale = lookup(ctx.table(kOslo), clamped);
        c.feedback = kCubic ? c.scale * ctl.res : ctl.res * 0.935f * c.scale;
    }
    static float sample(State& s, const Coefficients& c, const Context& ctx, float in, const Controls& ctl) {
        return oversample(s, in, [&](float u) {
            const float x = u - c.feedback * s.y[3].y;
            if constexpr (kCubic) {
                const float y4 = runLadder<4>(s.y, x, c.p, c.k);
                s.y[3].y = y4 - y4 * y4 * y4 * ctl.res * 0.16666667f;
            } else {
                runLadder<4>(s.y, softClip(ctx, x), c.p, c.k);
            }
            return s.y[3].y;
        });
    }
};

// LP18* (kDriven false) and LP18d* (kDriven true: Res/5 in the drive, In·3, the output halved) on
// the 2·fs three-pole tables. Both sub-samples use the stage inputs left by the previous input
// sample; the stages take their new inputs once, after the pair.
template <bool kDriven>
struct ThreePoleSaturating {
    using State = OversampledLadder;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls& ctl) {
        lookupPole(c, ctx, kOk0ThreeX2, clamped);
        c.scale = lookup(ctx.table(kOr0ThreeX2), clamped);
        c.feedback = kDriven ? c.scale * ctl.res * 0.2f : ctl.res * 0.171f * c.scale;
    }
    static float sample(State& s, const Coefficients& c, const Context& ctx, float in, const Controls& ctl) {
        const float res = ctl.res;
        const float e = kDriven ? (res * 0.2f * 6.65f + 1.0f) * (in * 3.0f) : (res * 6.65f + 1.0f) * in;
        std::array<float, 3> inputs{};
        const float out = oversample(s, e, [&](float u) {
            float x = softClip(ctx, u / (res + 1.0f) - c.feedback * s.y[2].y);
            for (std::size_t j = 0; j < 3; ++j) {
                inputs[j] = x;
                x = s.y[j].y = ladderOutput(s.y[j], x, c.p, c.k);
            }
            return x;
        });
        for (std::size_t j = 0; j < 3; ++j) s.y[j].u = inputs[j];
        return kDriven ? out * 0.5f : out;
    }
};

// Synthi* (five stages, an asymmetric shaping level 1.687, feedback from y4 bent towards y5) and
// Vcs3* (four stages, level 3.38, output y3). The effective cutoff m moves the 2·fs tables with
// "SVF Poles" by the offsets TA, TB; TC scales the feedback.
template <bool kSynthi>
struct Synthi {
    using State = OversampledLadder;
    static constexpr float kLevel = kSynthi ? 1.687f : 3.38f;
    static constexpr float kToUnit = kSynthi ? 0.5927682f : 0.29585797f;
    // The largest m of in-range controls is about 1.0549; beyond 1.055 the pitch tables end.
    // At low sample rates m is also held below the oversampled four-pole bound (rate_bounds.h).
    static constexpr float kMaxM = 1.055f;

    static void coefficients(Coefficients& c, State&, const Context& ctx, float d, const Controls& ctl) {
        const SaturatingConstants& k = ctx.saturating;
        if (ctl.res_changed) c.out_gain = smallLookup(k.go, ctl.res * 10.0f);
        c.cutoff = d;
        const float a = smallLookup(k.ta, d * 10.0f);
        const float b = smallLookup(k.tb, d * 10.0f);
        const float tc = smallLookup(k.tc, d * 10.0f);
        c.m = std::min(clampTo(a + (b - a) * ctl.poles + d, 0.0f, kMaxM), ctx.bounds.four_pole_oversampled);
        c.k = lookup(ctx.table(kOk0x2), c.m);
        c.p = ladderGain(c.k);
        c.scale = lookup(ctx.table(kOsloHyphen1), c.m);
        c.feedback = kSynthi ? c.scale * ctl.res * tc * k.synthi_factor : c.scale * ctl.res * tc;
    }
    static float sample(State& s, const Coefficients& c, const Context& ctx, float in, const Controls& ctl) {
        const float res = ctl.res;
        const float shaping = std::max(ctl.poles - c.m, 0.0f);
        const float out = oversample(s, in, [&](float u) {
            const float y4 = s.y[3].y;
            const float fed = kSynthi ? (y4 + (s.y[4].y - y4) * 1.079f) * c.feedback : c.feedback * y4;
            const float w = limitSignal(u - fed, -kLevel, kLevel) * kToUnit;
            const float x = kLevel * (w + res * std::fabs(w) * (saturate(ctx, w) + shaping * std::min(w, 0.0f) - w));
            if constexpr (kSynthi) {
                runLadder<5>(s.y, x, c.p, c.k);
                return s.y[3].y;
            } else {
                runLadder<4>(s.y, x, c.p, c.k);
                return s.y[2].y;
            }
        });
        return out * c.out_gain;
    }
};

}  // namespace vorlane::dsp::filter
