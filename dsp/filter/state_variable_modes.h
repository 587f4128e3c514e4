#pragma once
// The state-variable modes at the host's sample rate: two-section SvLp, SvHp, SvBp, SvBr (the
// "SVF Poles" input crossfades from section 1 to section 2), single-section LpCS, HpCS, BpCS, and
// the compensated two-section Rsv modes.
#include <algorithm>
#include <cmath>

#include "dsp/filter/lookup.h"
#include "dsp/filter/mode_kernel.h"
#include "dsp/filter/stages.h"

namespace vorlane::dsp::filter {

struct StateVariablePair {
    SvSection s1;
    SvSection s2;
    float last_output = 0.0f;  // what the level reduction is measured from
};

// The level reduction g = (|last| − 1)·0.25 within 0 … 0.25; the register keeps |last|.
inline float levelReduction(float& last_output) {
    const float level = std::fabs(last_output);
    last_output = level;
    return clampTo((level - 1.0f) * 0.25f, 0.0f, 0.25f);
}

// The frequency limit "m_QZ-SV-res" at trunc(u·10000), kept inside the filled table.
inline float svLimit(const Context& ctx, float u) { return entryAt(ctx.table(kSvRes), u, lastEntry(kSvRes)); }

inline float svFrequency(const Context& ctx, float clamped) { return lookup(ctx.table(kSvVolt), clamped); }

// Which signal of a section a mode takes.
enum class SvOutput { kLow, kHigh, kBand };

template <SvOutput kOutput>
inline float pick(const SvSection& s) {
    if constexpr (kOutput == SvOutput::kLow) return s.low;
    if constexpr (kOutput == SvOutput::kHigh) return s.high;
    return s.band;
}

// SvLp (low), SvBp (band): damping h = Res·0.98·(1 − g); section 2 damped by 1 − (h − h²).
// SvHp: the low-pass crossfade with both lows clamped to ±50 and no level reduction.
template <SvOutput kTap, bool kClampedLows>
struct SvTwoPole {
    using State = StateVariablePair;
    static void coefficients(Coefficients& c, State& s, const Context& ctx, float clamped, const Controls& ctl) {
        c.cutoff = clamped;
        const float f = svFrequency(ctx, clamped);
        float h;
        if constexpr (kClampedLows) {
            h = ctl.res * 0.98f;
        } else {
            c.level_reduction = levelReduction(s.last_output);
            h = ctl.res * 0.98f * (1.0f - c.level_reduction);
        }
        c.q1 = 1.0f - h;
        const float l = h - h * h;
        c.q2 = 1.0f - l;
        c.f1 = std::min(f, svLimit(ctx, h));
        c.f2 = std::min(f, svLimit(ctx, l));
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        svStep<kClampedLows>(s.s1, in, c.f1, c.q1);
        const float first = pick<kTap>(s.s1);
        svStep<kClampedLows>(s.s2, first, c.f2, c.q2);
        const float out = first + (pick<kTap>(s.s2) - first) * ctl.poles;
        s.last_output = out;
        return out;
    }
};

// SvBr: both sections damped by 1 − m, m = (Res·0.13 + 0.82)·(1 − g); notch crossfade.
struct SvBr {
    using State = StateVariablePair;
    static void coefficients(Coefficients& c, State& s, const Context& ctx, float clamped, const Controls& ctl) {
        c.cutoff = clamped;
        const float f = svFrequency(ctx, clamped);
        c.level_reduction = levelReduction(s.last_output);
        const float m = (ctl.res * 0.13f + 0.82f) * (1.0f - c.level_reduction);
        c.q1 = c.q2 = 1.0f - m;
        c.f1 = c.f2 = std::min(f, svLimit(ctx, m));
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        return notchPair(s, c, in, ctl.poles);
    }
    // Two sections in a row on the notch (high + low), crossfaded by poles.
    static float notchPair(State& s, const Coefficients& c, float in, float poles) {
        svStep(s.s1, in, c.f1, c.q1);
        const float notch = s.s1.high + s.s1.low;
        svStep(s.s2, notch, c.f2, c.q2);
        const float out = notch + (s.s2.high + s.s2.low - notch) * poles;
        s.last_output = out;
        return out;
    }
};

// LpCS, HpCS, BpCS: one section, damping 1 − Res·0.88; the last output register is left alone.
template <SvOutput kOutput>
struct SvSingle {
    using State = StateVariablePair;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls& ctl) {
        c.cutoff = clamped;
        const float f = svFrequency(ctx, clamped);
        const float h = ctl.res * 0.88f;
        c.q1 = 1.0f - h;
        c.f1 = std::min(f, svLimit(ctx, h));
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls&) {
        svStep(s.s1, in, c.f1, c.q1);
        return pick<kOutput>(s.s1);
    }
};

// RsvLp, RsvHp, RsvBp: section 1 on In/4 with its low clamped, section 2 undamped and limited by
// the first "m_QZ-SV-res" entry; the result is brought back by 4 and the gains gA, gB of Res.
template <SvOutput kOutput>
struct Rsv {
    using State = StateVariablePair;
    static void coefficients(Coefficients& c, State& s, const Context& ctx, float clamped, const Controls& ctl) {
        c.cutoff = clamped;
        const float f = svFrequency(ctx, clamped);
        if (ctl.res_changed) {
            c.gain_a = smallLookup(kRsvGainA, ctl.res * 20.0f);
            c.gain_b = smallLookup(kRsvGainB, ctl.res * 20.0f);
        }
        c.level_reduction = levelReduction(s.last_output);
        const float h = ctl.res * 0.996f * (1.0f - c.level_reduction);
        c.q1 = 1.0f - h;
        c.q2 = 1.0f;
        c.f1 = std::min(f, svLimit(ctx, h));
        c.f2 = std::min(f, ctx.table(kSvRes)[0]);
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        svStep<true>(s.s1, 0.25f * in, c.f1, c.q1);
        const float first = pick<kOutput>(s.s1);
        svStep(s.s2, first, c.f2, c.q2);
        const float y = (first + (pick<kOutput>(s.s2) - first) * ctl.poles * 0.98f) * c.gain_a;
        s.last_output = y;
        return 4.0f * y * c.gain_b;
    }
};

// RsvBr: undamped sections at the table frequency itself; Res is not read.
struct RsvBr {
    using State = StateVariablePair;
    static void coefficients(Coefficients& c, State&, const Context& ctx, float clamped, const Controls&) {
        c.cutoff = clamped;
        const float f = svFrequency(ctx, clamped);
        c.q1 = c.q2 = 1.0f;
        c.f1 = c.f2 = f;
    }
    static float sample(State& s, const Coefficients& c, const Context&, float in, const Controls& ctl) {
        return SvBr::notchPair(s, c, in, ctl.poles);
    }
};

}  // namespace vorlane::dsp::filter
