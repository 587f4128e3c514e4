#pragma once
// The oscillators' per-sample routines (free-running, gate, sync) over plain buffers, with no host
// types in them. A module fills a Frame from its pins and calls a routine with its state; the state
// is worked on in a local copy and written back once per call.
#include <cstdint>

#include "dsp/oscillator/kernel.h"

namespace vorlane::dsp::osc {

// The three shared wave blocks an oscillator reads.
struct Blocks {
    const float* wav = nullptr;
    const float* wav2 = nullptr;
    const float* sub = nullptr;
    bool attached() const { return wav != nullptr && wav2 != nullptr && sub != nullptr; }
};

// Buffers of one processing call, already moved to the call's start offset.
struct Frame {
    const float* volt = nullptr;
    const float* phase_mod = nullptr;
    const float* wide_mod = nullptr;
    const float* mix_wav = nullptr;
    const float* mix_sub = nullptr;
    const float* sub_pitch = nullptr;
    float* mix_out = nullptr;
    float* wide_out = nullptr;
    float* sync_out = nullptr;
    float* delta_out = nullptr;
    float* kw_out = nullptr;  // the no-sync master only
    float* vh_out = nullptr;  // the no-sync master only
    float gain1 = 1.0f;       // "Test1" .. "Test3"
    float gain2 = 1.0f;
    float gain3 = 1.0f;
    bool interpolation = false;  // "Interpolation lookup" is 1
    int gate_on = 0;             // "Gate On"
};

// The master link of the sync routine.
struct SyncFrame {
    const float* sync_in = nullptr;
    const float* delta_sync_in = nullptr;
    const float* kw_in = nullptr;
    const float* vh_in = nullptr;
    const float* sync_rp = nullptr;
    int soft_sync = 0;  // 0 hard, otherwise crossfaded
    int sync_blt = 0;   // blend width in volts of "Sync RP"; 0 or less: no blend
};

// A crossfade from the running waves into restarted ones (gate restart, soft sync).
struct Crossfade {
    float weight = -1.0f;  // -1: none runs; otherwise 1 falling to 0
    float step = 0.0f;
    float phase = 0.0f;      // target phase
    float sub_phase = 0.0f;  // target sub phase (gate restart only)
    bool running() const { return weight != -1.0f; }
};

// State of the unsynced copy and of the master link (sync routine).
struct SyncState {
    float copy_phase = 0.0f;
    float copy1 = 0.0f;
    float copy2 = 0.0f;
    float cached_vh = NAN;  // "vh in" the bounded base below was made from
    int vh_base = kTablesStart;
    int vh_next = 0;
    float blend_rp = NAN;  // "Sync RP" and "Sync BLT" the blend factor J was made from
    float blend_width = NAN;
    float blend = 1.0f;
};

struct OscState {
    Pitch pitch;
    Offset phase_mod;
    Offset wide_mod;
    float main_phase = 0.0f;
    float sub_phase = 0.0f;
    SubIncrement sub_increment;
    Crossfade fade;
    bool gate_trigger = false;
    int samples_per_ms = 0;
    SyncState sync;

    // What open and switching off reset: phases, crossfade, offsets; the inputs are taken afresh.
    void restart() {
        gate_trigger = false;
        main_phase = 0.0f;
        sub_phase = 0.0f;
        fade.phase = 0.0f;
        fade.weight = -1.0f;
        phase_mod.reset();
        wide_mod.reset();
        pitch.invalidate();
        phase_mod.invalidate();
        wide_mod.invalidate();
    }
};

// qz-osc2 advances the main phase before forming the wave phases; the no-sync master forms them
// from the phase as it stood before the advance, and also writes "kw out" and "vh out".
enum class Order { kAdvanceThenRead, kReadThenAdvance };

namespace detail {

// Adds Δ to the main phase and wraps it; returns the sync-out value: the new phase after a wrap, else 0.
inline float advanceMain(float& phase, float delta, float length) {
    float next = phase + delta;
    float sync_out = 0.0f;
    if (next >= length || !(next > 0.0f)) {
        next = wrapPhase(next, length);
        sync_out = next;
    }
    phase = next;
    return sync_out;
}

// Gate trigger, consumed at the next sample: hard restart for "Gate On" 1 or less, else a crossfade
// of "Gate On"/10 milliseconds. Below 1000 Hz a millisecond holds no sample, so the restart is hard.
inline void consumeGateTrigger(OscState& s, int gate_on) {
    if (!s.gate_trigger) return;
    s.gate_trigger = false;
    const int64_t product = static_cast<int64_t>(gate_on) * s.samples_per_ms;
    if (gate_on <= 1 || product <= 0) {
        s.main_phase = 0.0f;
        s.sub_phase = 0.0f;
        return;
    }
    s.fade.phase = 0.0f;
    s.fade.sub_phase = 0.0f;
    s.fade.weight = 1.0f;
    s.fade.step = 10.0f / static_cast<float>(product);
}

// The weight's fall after the mix; at its end the main phase takes over the target phase.
inline void stepCrossfade(OscState& s, bool with_sub) {
    if (0.0f < s.fade.weight && s.fade.weight <= 1.0f) {
        s.fade.weight = s.fade.weight - s.fade.step;
    } else {
        s.fade.weight = -1.0f;
        s.main_phase = s.fade.phase;
        if (with_sub) s.sub_phase = s.fade.sub_phase;
    }
}

inline void writeMix(const Frame& f, int n, float w1, float w2, float s) {
    const float mix_sub = f.mix_sub[n];
    const float m1 = w1 + (s - w1) * mix_sub;
    const float m2 = w2 + (s - w2) * mix_sub;
    f.mix_out[n] = m1 + (m2 - m1) * (f.mix_wav[n] + 0.5f);
    f.wide_out[n] = w1 + (-w2 - w1) * 0.5f;
}

}  // namespace detail

// Free-running routine (kGate false) and gate routine (kGate true).
template <bool kGate, Order kOrder>
void runFree(OscState& state, const Geometry& g, const Blocks blocks, const Frame f, int count) {
    OscState s = state;
    const float length = g.length_f;
    for (int n = 0; n < count; ++n) {
        s.pitch.step(f.volt[n], g);
        if constexpr (kGate) detail::consumeGateTrigger(s, f.gate_on);
        const float delta = s.pitch.delta;
        const float sub_delta = s.sub_increment.of(delta, f.sub_pitch[n]);
        s.phase_mod.step(f.phase_mod[n], length);
        s.wide_mod.step(f.wide_mod[n], length);
        const float pm = s.phase_mod.value;
        const float wide = s.wide_mod.value;

        float sync_out = 0.0f;
        float phase1;
        float phase2;
        if constexpr (kOrder == Order::kAdvanceThenRead) sync_out = detail::advanceMain(s.main_phase, delta, length);
        phase1 = wrapPhase(s.main_phase + pm, length);
        phase2 = wrapPhase((s.main_phase + wide) + pm, length);
        if constexpr (kOrder == Order::kReadThenAdvance) sync_out = detail::advanceMain(s.main_phase, delta, length);
        s.sub_phase = wrapPhase(s.sub_phase + sub_delta, length);

        const float base = s.pitch.base;
        const int next = s.pitch.next_offset;
        const float fraction = s.pitch.band_fraction;
        const bool banded = f.interpolation && s.pitch.in_band_range;
        float w1 = readBanded(blocks.wav, base, next, phase1, fraction, banded);
        float w2 = readBanded(blocks.wav2, base, next, phase2, fraction, banded);
        float sub = readBanded(blocks.sub, base, next, s.sub_phase, fraction, banded);

        if constexpr (kGate) {
            if (s.fade.running()) {
                s.fade.phase = wrapPhase(s.fade.phase + delta, length);
                const float t_phase1 = wrapPhase(s.fade.phase + pm, length);
                const float t_phase2 = wrapPhase((s.fade.phase + pm) + wide, length);
                s.fade.sub_phase = wrapPhase(s.fade.sub_phase + sub_delta, length);
                const float t1 = readBanded(blocks.wav, base, next, t_phase1, fraction, banded);
                const float t2 = readBanded(blocks.wav2, base, next, t_phase2, fraction, banded);
                const float ts = readBanded(blocks.sub, base, next, s.fade.sub_phase, fraction, banded);
                const float weight = s.fade.weight;
                w1 = (w1 - t1) * weight + t1;
                w2 = (w2 - t2) * weight + t2;
                sub = (sub - ts) * weight + ts;
                detail::stepCrossfade(s, true);
            }
        }

        detail::writeMix(f, n, f.gain1 * w1, f.gain2 * w2, f.gain3 * sub);
        f.sync_out[n] = sync_out;
        f.delta_out[n] = delta;
        if constexpr (kOrder == Order::kReadThenAdvance) {
            f.kw_out[n] = s.pitch.band_fraction;
            f.vh_out[n] = s.pitch.base;
        }
    }
    state = s;
}

// Sync routine of qz-osc2: the free-running routine with the master link (sub at the master's
// frequency and table, restart at the master's wraps, hard or crossfaded) and the blend into an
// unsynced copy played at the master's pitch.
inline void runSync(OscState& state, const Geometry& g, const Blocks blocks, const Frame f, const SyncFrame m,
                    int count) {
    OscState s = state;
    const float length = g.length_f;
    const bool blend_on = m.sync_blt > 0;
    const float width = static_cast<float>(m.sync_blt);
    const float width_inverse = blend_on ? 1.0f / width : 0.0f;  // 1 / "Sync BLT", the same every sample
    for (int n = 0; n < count; ++n) {
        s.pitch.step(f.volt[n], g);
        const float delta = s.pitch.delta;

        float blend = 1.0f;  // J: 1 synced waves alone, 0 the unsynced copy alone
        float sub_delta;
        float sub_base;
        int sub_next;
        float sub_fraction;
        const float vh = m.vh_in[n];
        if (vh == 0.0f) {  // no master
            sub_delta = s.sub_increment.of(delta, f.sub_pitch[n]);
            sub_base = s.pitch.base;
            sub_next = s.pitch.next_offset;
            sub_fraction = s.pitch.band_fraction;
        } else {
            if (!(vh == s.sync.cached_vh)) {
                s.sync.cached_vh = vh;
                s.sync.vh_base = g.boundTableBase(vh);
                s.sync.vh_next = g.nextTableOffset(s.sync.vh_base);
            }
            const float master_base = static_cast<float>(s.sync.vh_base);
            const float master_delta = m.delta_sync_in[n];
            const float rp = m.sync_rp[n];
            if (blend_on && rp >= 0.55f) {
                if (!(rp == s.sync.blend_rp && width == s.sync.blend_width)) {  // J of a new "Sync RP"
                    float volts = 10.0f * rp;
                    if (volts > 10.0f) volts = 10.0f;
                    float j = (width + 5.5f - volts) * width_inverse;
                    if (j > 1.0f)
                        j = 1.0f;
                    else if (j < 0.0f)
                        j = 0.0f;
                    s.sync.blend_rp = rp;
                    s.sync.blend_width = width;
                    s.sync.blend = j;
                }
                blend = s.sync.blend;
                s.sync.copy_phase = wrapPhase(s.sync.copy_phase + master_delta, length);
                const float copy_phase1 = wrapPhase(s.sync.copy_phase + s.phase_mod.value, length);
                const float copy_phase2 = wrapPhase((s.sync.copy_phase + s.wide_mod.value) + s.phase_mod.value, length);
                s.sync.copy1 = readTable(blocks.wav, master_base, copy_phase1);
                s.sync.copy2 = readTable(blocks.wav2, master_base, copy_phase2);
            }
            sub_delta = s.sub_increment.of(master_delta, f.sub_pitch[n]);
            sub_base = master_base;
            sub_next = s.sync.vh_next;
            sub_fraction = m.kw_in[n];
            const float master_wrap = m.sync_in[n];
            // Without a master increment the restart phase is undefined: the event is skipped.
            if (master_wrap != 0.0f && master_delta != 0.0f) {
                const float restart = (delta / master_delta) * master_wrap;
                if (m.soft_sync == 0) {
                    s.main_phase = restart;
                    s.fade.weight = -1.0f;
                } else {
                    s.fade.phase = restart;
                    s.fade.weight = 1.0f;
                    float step = static_cast<float>(vorlane::truncateTo<int>(((rp * 1.1f) - 0.5765f) * 20.0f)) * 0.05f;
                    if (step > 0.25f) step = 0.25f;
                    if (step < 0.05f) step = 0.05f;
                    s.fade.step = step;
                }
            }
        }

        s.phase_mod.step(f.phase_mod[n], length);
        s.wide_mod.step(f.wide_mod[n], length);
        const float pm = s.phase_mod.value;
        const float wide = s.wide_mod.value;
        const float sync_out = detail::advanceMain(s.main_phase, delta, length);
        const float phase1 = wrapPhase(s.main_phase + pm, length);
        const float phase2 = wrapPhase((s.main_phase + wide) + pm, length);
        s.sub_phase = wrapPhase(s.sub_phase + sub_delta, length);

        const float base = s.pitch.base;
        const int next = s.pitch.next_offset;
        const float fraction = s.pitch.band_fraction;
        const bool banded = f.interpolation && s.pitch.in_band_range;
        float w1 = readBanded(blocks.wav, base, next, phase1, fraction, banded);
        float w2 = readBanded(blocks.wav2, base, next, phase2, fraction, banded);
        const float sub = readBanded(blocks.sub, sub_base, sub_next, s.sub_phase, sub_fraction, banded);

        if (s.fade.running()) {
            s.fade.phase = wrapPhase(s.fade.phase + delta, length);
            const float t_phase1 = wrapPhase(s.fade.phase + pm, length);
            const float t_phase2 = wrapPhase((s.fade.phase + pm) + wide, length);
            const float t1 = readBanded(blocks.wav, base, next, t_phase1, fraction, banded);
            const float t2 = readBanded(blocks.wav2, base, next, t_phase2, fraction, banded);
            const float weight = s.fade.weight;
            w1 = (w1 - t1) * weight + t1;
            w2 = (w2 - t2) * weight + t2;
            detail::stepCrossfade(s, false);
        }

        const float c1 = s.sync.copy1;
        const float c2 = s.sync.copy2;
        detail::writeMix(f, n, f.gain1 * (c1 + (w1 - c1) * blend), f.gain2 * (c2 + (w2 - c2) * blend), f.gain3 * sub);
        f.sync_out[n] = sync_out;
        f.delta_out[n] = delta;
    }
    state = s;
}

}  // namespace vorlane::dsp::osc
