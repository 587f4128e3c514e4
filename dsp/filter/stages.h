#pragma once
// The filter's building blocks, each written once: the one-pole ladder stage, the one-pole
// high-pass stage and the two-pole state-variable section. Plain values, no host types.
#include "dsp/filter/lookup.h"

namespace vorlane::dsp::filter {

// A ladder or high-pass stage: its output and the input it received last.
struct Stage {
    float y = 0.0f;
    float u = 0.0f;
};

// Ladder stage output for input `in`: (in + u′)·p − k·y. Does not touch u.
inline float ladderOutput(const Stage& s, float in, float p, float k) { return (in + s.u) * p - k * s.y; }

// One ladder step: y ← (in + u′)·p − k·y, then u′ ← in.
inline float ladderStep(Stage& s, float in, float p, float k) {
    s.y = ladderOutput(s, in, p, k);
    s.u = in;
    return s.y;
}

// One high-pass step: h ← (in − u′)·p_hp + k_hp·h, then u′ ← in.
inline float highPassStep(Stage& s, float in, float p_hp, float k_hp) {
    s.y = (in - s.u) * p_hp + k_hp * s.y;
    s.u = in;
    return s.y;
}

// A state-variable section: low, band, high.
struct SvSection {
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;
};

// One state-variable step with frequency coefficient f and damping q. kClampLow limits low to
// −50 … 50 right after its update (the modes that need it say so).
template <bool kClampLow = false>
inline void svStep(SvSection& s, float in, float f, float q) {
    s.low = s.low + f * s.band;
    if constexpr (kClampLow) s.low = limitSignal(s.low, -50.0f, 50.0f);
    s.high = in - s.low - q * s.band;
    s.band = s.band + f * s.high;
}

}  // namespace vorlane::dsp::filter
