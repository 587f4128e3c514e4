#pragma once
// The ladder modes at the host's sample rate: four-pole NoRes, Hq, HqM, LoM; the three-pole
// family LP18 … BP6b with its high-pass taps; HP.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "dsp/filter/lookup.h"
#include "dsp/filter/mode_kernel.h"
#include "dsp/filter/stages.h"

namespace vorlane::dsp::filter {

// The first N ladder stages in a row on x: stage j + 1 takes the new output of stage j.
// Returns y_N.
template <std::size_t N, std::size_t M>
inline float runLadder(std::array<Stage, M>& stages, float x, float p, float k) {
    static_assert(N <= M);
    [&]<std::size_t... J>(std::index_sequence<J...>) { ((x = ladderStep(stages[J], x, p, k)), ...); }
    (std::make_index_sequence<N>{});
    return x;
}

// The first N stages of a high-pass chain on x. Returns h_N.
template <std::size_t N, std::size_t M>
inline float runHighPass(std::array<Stage, M>& stages, float x, float p_hp, float k_hp) {
    static_assert(N <= M);
    [&]<std::size_t... J>(std::index_sequence<J...>) { ((x = highPassStep(stages[J], x, p_hp, k_hp)), ...); }
    (std::make_index_sequence<N>{});
    return x;
}

// k and p from a pole table, and the resonance scale from a scale table, at the same position.
inline void lookupPole(Coefficients& c, const Context& ctx, TableId pole_table, float clamped) {
    c.cutoff = clamped;
    c.k = lookup(ctx.table(pole_table), clamped);
    c.p = ladderGain(c.k);
}
// The high-pass pole held just below 1 (rate_bounds.h).
inline void lookupHighPass(Coefficients& c, const Context& ctx, float clamped) {
    c.k_hp = std::min(lookup(ctx.table(kOhp), clamped), kHighPassPoleLimit);
    c.p_hp = ladderGain(c.k_hp);
}

// The soft cubic limit of the resonant ladders: x − x³/6·(Res·0.015) above 0.5 in magnitude.
inline float cubicLimit(float x, float res) {
    if (std::fabs(x) > 0.5f) x = x - x * x * x * 0.16666667f * (res * 0.015f);
    return x;
}

struct FourPoleLadder {
    std::array<Stage, 4> y;
};

// The resonant ladder A beside the clean ladder B (Hq, HqM).
struct DualLadder {
    std::array<Stage, 4> a;
    std::array<Stage, 4> b;
};

struct NoRes {
    using State = FourPoleLadder;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls&) {
        lookupPole(c, ctx, kOk0, clamped);
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls&) {
        return runLadder<4>(s.y, in, c.p, c.k);
    }
};

struct LoM {
    using State = FourPoleLadder;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls& ctl) {
        lookupPole(c, ctx, kOk0, clamped);
        c.scale = lookup(ctx.table(kOslo1), clamped);
        c.feedback = ctl.res * 0.171f * c.scale;
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        const float x = limitSignal(in / (ctl.res + 1.0f) - c.feedback * s.y[3].y, -2.0f, 2.0f);
        return runLadder<4>(s.y, x, c.p, c.k);
    }
};

struct Hq {
    using State = DualLadder;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls& ctl) {
        lookupPole(c, ctx, kOk0, clamped);
        c.scale = lookup(ctx.table(kOs0), clamped);
        c.feedback = c.scale * ctl.res * 0.9f;
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        const bool resonant = ctl.res > 0.0f;
        if (resonant) {
            const float x = limitSignal(in - c.feedback * s.a[3].y, -15.0f, 15.0f);
            runLadder<4>(s.a, cubicLimit(x, ctl.res), c.p, c.k);
        }
        const float clean = runLadder<4>(s.b, in, c.p, c.k);
        return resonant ? (s.a[3].y - clean) * 0.15f + clean : clean;
    }
};

struct HqM {
    using State = DualLadder;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls& ctl) {
        lookupPole(c, ctx, kOk0, clamped);
        c.scale = lookup(ctx.table(kOs0), clamped);
        c.feedback = ctl.res * 0.74f * c.scale;
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        const float clean = runLadder<4>(s.b, clampTo(in, -1.5f, 1.5f), c.p, c.k);
        if (ctl.res > 0.0f) {
            const float x = limitSignal(in - c.feedback * s.a[3].y, -1.5f, 1.5f);
            runLadder<4>(s.a, cubicLimit(x, ctl.res), c.p, c.k);
        }
        return (ctl.res * s.a[3].y * 3.2f + clean) / (ctl.res * 2.0f + 1.0f);
    }
};

// Three-pole family: a three-stage resonant ladder; the output taps y3, y2 or y1, optionally
// through three or four high-pass stages, and the 12 and 6 dB taps scaled by (1 − Res·0.5).
struct ThreePoleLadder {
    std::array<Stage, 3> y;
    std::array<Stage, 4> h;
};

template <int kTap, int kHighPassStages, bool kAttenuated>
struct ThreePole {
    static_assert(kTap >= 1 && kTap <= 3 && (kHighPassStages == 0 || kHighPassStages == 3 || kHighPassStages == 4));
    using State = ThreePoleLadder;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls& ctl) {
        lookupPole(c, ctx, kOk0Three, clamped);
        c.scale = lookup(ctx.table(kOr0Three), clamped);
        c.feedback = ctl.res * 0.171f * c.scale;
        if constexpr (kHighPassStages > 0) lookupHighPass(c, ctx, clamped);
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        const float res = ctl.res;
        const float x = limitSignal((res * 6.65f + 1.0f) * in / (res + 1.0f) - c.feedback * s.y[2].y, -2.0f, 2.0f);
        runLadder<3>(s.y, x, c.p, c.k);
        float out = s.y[kTap - 1].y;
        if constexpr (kHighPassStages > 0) out = runHighPass<kHighPassStages>(s.h, out, c.p_hp, c.k_hp);
        if constexpr (kAttenuated) out = (1.0f - res * 0.5f) * out;
        return out;
    }
};

struct HighPassChain {
    std::array<Stage, 4> h;
};

struct HP {
    using State = HighPassChain;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls&) {
        c.cutoff = clamped;
        lookupHighPass(c, ctx, clamped);
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls&) {
        return runHighPass<4>(s.h, clampTo(in, -2.0f, 2.0f), c.p_hp, c.k_hp);
    }
};

}  // namespace vorlane::dsp::filter
