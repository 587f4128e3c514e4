#pragma once
// The per-sample arithmetic of the wavetable oscillators, with no host types in it: the pitch table,
// the pitch step (table choice, band fraction, increment), phase wrapping, offsets and table reads.
// Both oscillator plug-ins compile this header; the routines that run it are in oscillator_routines.h.
//
// Safety: the shared wave blocks hold kSharedWaveBlockFloats floats. Every index into a block is
// kOscTablesStart + k*L + i with 0 <= k <= N-1 and 0 <= i <= L (+1 for the interpolation partner,
// +L for the next table of a band crossfade, which is only taken when a next table exists). Phases
// are wrapped into (0, L] in full -- NaN and infinities included -- before any read.
#include <array>
#include <cmath>
#include <cstdint>

#include "common/float_to_int.h"
#include "common/quality.h"
#include "common/wave_file.h"

namespace vorlane::dsp::osc {

inline constexpr int kPitchTableSize = 20341;   // -10 V .. +10.34 V in millivolt steps
inline constexpr int kPitchTableZero = 10000;   // entry of 0 V
inline constexpr float kTopVolts = 10.333333f;  // pitch clamp
inline constexpr int kTablesStart = vorlane::kOscTablesStart;
inline constexpr int kMaxIndex = vorlane::kSharedWaveBlockFloats - 1;
static_assert(kTablesStart + 4096 * 120 + 1 <= kMaxIndex, "top table plus its interpolation partner fits");

// Brings a phase that left (0, L] by more than one table length, or is not finite, back into it.
// fmod is exact, so this gives the same result as repeated subtraction of L would.
inline float wrapPhaseFar(float phase, float length) {
    if (!std::isfinite(phase)) return length;
    float rest = std::fmod(phase, length);
    if (rest <= 0.0f) rest += length;
    return rest;
}

// Brings a phase into (0, L]: a phase >= L loses L, a phase <= 0 gains L; that is all the work for
// ordinary phases, anything still outside goes the far way. (A phase already in (0, L] comes out
// as it went in either way -- L itself loses L and gains it back -- so it is let through first.)
inline float wrapPhase(float phase, float length) {
    if (phase > 0.0f && phase <= length) return phase;
    if (phase >= length) phase -= length;
    if (phase <= 0.0f) phase += length;
    if (phase > 0.0f && phase <= length) return phase;
    return wrapPhaseFar(phase, length);
}

// "Phase Mod" / "Wide mod" as a fraction of a table, in (-1, 1): whole turns are dropped.
// Non-finite inputs give no offset (an infinite offset has no phase).
inline float offsetFraction(float input) {
    float o = input;
    if (!std::isfinite(o)) return 0.0f;
    if (o >= 1.0f) o = o - std::trunc(o);
    if (o <= -1.0f) o = o - std::trunc(o);
    return o;
}

// Sub increment Δ / (1 - 10·"Sub Pitch"). A divisor of 0 ("Sub Pitch" exactly 1 V) stops the sub.
inline float subIncrement(float delta, float sub_pitch) {
    const float divisor = 1.0f - 10.0f * sub_pitch;
    return divisor != 0.0f ? delta / divisor : 0.0f;
}

// The sub increment of the last inputs, computed again only when Δ or "Sub Pitch" changes.
struct SubIncrement {
    float delta = NAN;
    float sub_pitch = NAN;
    float value = 0.0f;
    float of(float new_delta, float new_sub_pitch) {
        if (new_delta != delta || new_sub_pitch != sub_pitch) {
            delta = new_delta;
            sub_pitch = new_sub_pitch;
            value = subIncrement(new_delta, new_sub_pitch);
        }
        return value;
    }
};

// Where in the block a table read lands: integer index and fraction.
struct Tap {
    int index;
    float fraction;
};

// P = B + φ as a float sum; i = trunc(P), f = P - i. (Taking P to double first, as the arithmetic is
// stated, gives the same bits: P - i is a multiple of P's last place below 1, exact in float.)
inline Tap tapAt(float base, float phase) {
    const float position = base + phase;
    const int index = vorlane::truncateTo<int>(position);
    return {index, position - static_cast<float>(index)};
}

inline float readAt(const float* t, int index, float fraction) {
    return t[index] + (t[index + 1] - t[index]) * fraction;
}

// One table read, linear interpolation.
inline float readTable(const float* t, float base, float phase) {
    const Tap tap = tapAt(base, phase);
    return readAt(t, tap.index, tap.fraction);
}

// A table read crossfaded by the band fraction into the same phase of the next table
// (next_offset = L), or a single read when there is no crossfade.
inline float readBanded(const float* t, float base, int next_offset, float phase, float band_fraction, bool crossfade) {
    const Tap tap = tapAt(base, phase);
    const float a = readAt(t, tap.index, tap.fraction);
    if (!crossfade) return a;
    const float b = readAt(t, tap.index + next_offset, tap.fraction);
    return a + (b - a) * band_fraction;
}

// Table geometry of one quality and the pitch table that goes with it.
struct Geometry {
    int length = 2048;                           // L, integer (MED until a quality setup says otherwise)
    float length_f = 2048.0f;                    // L, float
    int count = 60;                              // N, integer
    float count_f = 60.0f;                       // N, float
    float band = 1.0f / 6.0f;                    // e = 10/N volts per table
    float band_inverse = 6.0f;                   // 1/e
    std::array<float, kPitchTableSize> pitch{};  // increment, table samples per output sample, per millivolt

    // Quality setup: L and N from the quality (other values keep them), e, and the pitch table
    // at the given sample rate (power in double precision, each entry stored as float).
    void setup(int quality_level, float sample_rate) {
        if (const auto quality = vorlane::qualityFor(quality_level)) {
            length = quality->osc_length;
            length_f = static_cast<float>(length);
            count = quality->table_count;
            count_f = static_cast<float>(count);
        }
        band = 1.0f / (12.0f / (120.0f / count_f));
        band_inverse = 1.0f / band;
        const auto rate = static_cast<double>(sample_rate);
        for (int j = 0; j < kPitchTableSize; ++j) {
            const double octaves = (j - kPitchTableZero) * 0.001 - 5.0;
            pitch[static_cast<std::size_t>(j)] = static_cast<float>(std::pow(2.0, octaves) * 440.0 * length / rate);
        }
    }

    // The table base of a value that claims to be one ("vh in"): the base of the table it falls in,
    // bounded to tables 0 .. N-1. A master's own table base maps to itself.
    int boundTableBase(float value) const {
        const float tables = (value - static_cast<float>(kTablesStart)) / length_f;
        int k = vorlane::truncateTo<int>(tables);
        if (k < 0) k = 0;
        if (k > count - 1) k = count - 1;
        return kTablesStart + k * length;
    }

    // Offset from a table base to the next table, 0 at the top table (no next table to blend into).
    int nextTableOffset(int base) const { return base < kTablesStart + (count - 1) * length ? length : 0; }
};

// What the pitch step derives from "Volt in".
struct Pitch {
    float cached_input = NAN;  // NaN differs from every input: the next sample recomputes
    float volts = 0.0f;        // v
    float band_fraction = 0.0f;
    float base = static_cast<float>(kTablesStart);  // B
    int base_index = kTablesStart;
    int next_offset = 0;         // L when a next table exists
    bool in_band_range = false;  // 0 <= v < 10 - e: a band crossfade may run
    float delta = 0.0f;          // Δ

    void invalidate() { cached_input = NAN; }

    // Recomputes v, band fraction, B and Δ when "Volt in" changed and is at least -1 (-10 V).
    void step(float input, const Geometry& g) {
        if (input == cached_input || !(input >= -1.0f)) return;
        *this = computed(input, g);
    }

    // Out of line and by value: the routines' state stays in registers (nothing takes its address).
    [[gnu::noinline]] static Pitch computed(float input, const Geometry& g) {
        Pitch result;
        result.recompute(input, g);
        return result;
    }

    void recompute(float input, const Geometry& g) {
        cached_input = input;
        float v = 10.0f * input;
        if (v >= kTopVolts) v = kTopVolts;
        volts = v;
        const float b = v * g.band_inverse;
        band_fraction = b - static_cast<float>(vorlane::truncateTo<int>(b));
        const float top = 10.0f - g.band;
        int k = v >= top ? vorlane::truncateTo<int>(top * g.band_inverse) : vorlane::truncateTo<int>(b);
        if (k > g.count - 1) k = g.count - 1;
        if (v < 0.0f || k < 0) k = 0;
        base_index = kTablesStart + k * g.length;
        base = static_cast<float>(base_index);
        next_offset = g.nextTableOffset(base_index);
        in_band_range = v >= 0.0f && v < top;
        const float p = v * 1000.0f + 10000.0f;
        int j = vorlane::truncateTo<int>(p);
        if (j > kPitchTableSize - 2) j = kPitchTableSize - 2;
        if (j < 0) j = 0;
        const float low = g.pitch[static_cast<std::size_t>(j)];
        const float high = g.pitch[static_cast<std::size_t>(j) + 1];
        delta = low + (high - low) * (p - static_cast<float>(j));
    }
};

// A phase offset input ("Phase Mod", "Wide mod") and the offset in table samples it gives.
struct Offset {
    float cached_input = NAN;
    float value = 0.0f;  // in (-L, L)

    void invalidate() { cached_input = NAN; }
    void reset() { value = 0.0f; }
    void step(float input, float length) {
        if (input == cached_input) return;
        value = offsetFraction(input) * length;
        cached_input = input;
    }
};

}  // namespace vorlane::dsp::osc
