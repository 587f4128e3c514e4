#pragma once
// What every mode kernel works with. A kernel is a type with
//   using State = ...;                                        its filter registers
//   static void coefficients(Coefficients&, State&, const Context&, float clamped_cutoff, const Controls&);
//   static float sample(State&, const Coefficients&, const Context&, float in, const Controls&);
// The coefficient step runs only on samples where a compared control changed (mode_loop.h);
// the sample step runs on every sample.
#include "dsp/filter/coefficient_tables.h"
#include "dsp/filter/constant_tables.h"
#include "dsp/filter/rate_bounds.h"

namespace vorlane::dsp::filter {

// Coefficient registers, written by the coefficient steps and read by the sample steps.
struct Coefficients {
    float cutoff = 0.0f;  // the clamped cutoff (d in Synthi*/Vcs3*)
    float k = 0.0f;       // ladder pole coefficient
    float p = 0.0f;       // ladder gain (k + 1)·0.5
    float scale = 0.0f;   // resonance scale
    float feedback = 0.0f;
    float k_hp = 0.0f;  // high-pass coefficient and gain
    float p_hp = 0.0f;
    float f1 = 0.0f;  // state-variable frequency and damping, sections 1 and 2
    float f2 = 0.0f;
    float q1 = 0.0f;
    float q2 = 0.0f;
    float level_reduction = 0.0f;  // g of the state-variable modes
    float gain_a = 1.0f;           // Rsv compensation gains
    float gain_b = 1.0f;
    float out_gain = 1.0f;  // G of Synthi*/Vcs3*
    float m = 0.0f;         // effective cutoff of Synthi*/Vcs3*
};

// The Cutoff and Res samples the coefficients were last computed for.
struct ControlCaches {
    float cutoff = 0.0f;
    float res = 0.0f;
};

// Read-only data of one instance: the shared tables and the constants of its sample rate.
struct Context {
    TableSet tables{};
    SaturatingConstants saturating = saturatingConstants(44100.0f);
    RateBounds bounds = rateBounds(44100.0f);
    const float* table(TableId id) const { return tables[id]; }
};

// The control samples of the present sample.
struct Controls {
    float res;
    float poles;       // "SVF Poles"
    bool res_changed;  // Res differs from the resonance cache (before the caches were stored)
};

}  // namespace vorlane::dsp::filter
