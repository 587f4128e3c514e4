#pragma once
// The filter's fourteen shared coefficient tables: names, sizes, groups and the value of every
// entry. Arithmetic is single precision except where noted: 2^u is computed in double from a
// single-precision argument, exp, tanh and sin in double; each result is rounded to single
// before the single-precision arithmetic goes on.
#include <array>
#include <cmath>

#include "dsp/filter/lookup.h"

namespace vorlane::dsp::filter {

// In the order the module requests them.
enum TableId : int {
    kOk0,          // four-pole pole coefficient k at fs
    kOk0x2,        // pole coefficient k at 2·fs (oversampled modes)
    kOs0,          // Hq/HqM resonance scale
    kOslo,         // Mg*/Mgd* resonance scale (2·fs)
    kOsloHyphen1,  // Synthi*/Vcs3* resonance scale (2·fs), the name with a hyphen
    kOhp,          // high-pass coefficient
    kOslo1,        // LoM resonance scale
    kTanh,         // saturation curve over −1 … 1
    kSvVolt,       // state-variable frequency coefficient
    kSvRes,        // state-variable frequency limit
    kOk0Three,     // three-pole pole coefficient at fs
    kOr0Three,     // three-pole resonance scale at fs
    kOk0ThreeX2,   // three-pole pole coefficient at 2·fs
    kOr0ThreeX2,   // three-pole resonance scale at 2·fs
    kTableCount
};

struct TableEntry {
    const char* name;
    int floats;  // the last one is a spare that reads 0
};

inline constexpr std::array<TableEntry, kTableCount> kTableEntries{{
    {"m_ok0-pitch", 10552},
    {"m_ok0_2-pitch", 10552},
    {"m_os0-pitch", 10552},
    {"m_oslo-pitch", 10552},
    {"m-oslo1-pitch", 10552},
    {"m_ohp-pitch", 10552},
    {"m_oslo1-pitch", 10552},
    {"m_o_Tanh", 20002},
    {"m_QZ-SV-volt", 10002},
    {"m_QZ-SV-res", 10002},
    {"m_ok0_18_b", 10402},
    {"m_or0_18_b", 10402},
    {"m_ok0_18_bo", 10402},
    {"m_or0_18_bo", 10402},
}};

// The last filled index of a table.
constexpr int lastEntry(TableId id) { return kTableEntries[id].floats - 2; }

// A group is computed when its first table came back new; computed in this order.
struct TableGroup {
    TableId first;
    TableId last;
};
inline constexpr std::array<TableGroup, 4> kTableGroups{{
    {kOk0, kOslo1},            // pitch
    {kOk0Three, kOr0ThreeX2},  // three-pole
    {kTanh, kTanh},            // saturation
    {kSvVolt, kSvRes},         // state-variable
}};

// 2^u in double precision from a single-precision argument, rounded to single.
inline float pow2(float u) { return static_cast<float>(std::pow(2.0, static_cast<double>(u))); }
// exp in double precision, rounded to single.
inline float expRounded(float a) { return static_cast<float>(std::exp(static_cast<double>(a))); }

// A point of a pitch scale: f = 440·2^u, x = 2f/fs, z = f/fs computed as 2f·1/(2fs).
struct PitchPoint {
    float f;
    float x;
    float z;
};
inline PitchPoint pitchPoint(float u, float fs) {
    const float f = 440.0f * pow2(u);
    const float two_f = 2.0f * f;
    return {f, two_f / fs, two_f * (1.0f / (2.0f * fs))};
}

// The four-pole pole coefficient k of a normalised frequency, and the ladder gain (k + 1)·0.5.
inline float fourPoleK(float x) { return 3.516399f * x - 0.52505f * (x * x) - 1.0f; }
inline float threePoleK(float x) { return 3.2f * x - 0.71f * (x * x) - 0.9987f; }
inline float ladderGain(float k) { return (k + 1.0f) * 0.5f; }

// Pitch group, i = 0 … 10550.
inline PitchPoint pitchGroupPoint(int i, float fs) {
    return pitchPoint(static_cast<float>(i) * 0.001f - 0.152999f - 5.0f, fs);
}

inline float pitchEntry(TableId id, int i, float fs) {
    const PitchPoint at = pitchGroupPoint(i, fs);
    const float q1 = ladderGain(fourPoleK(at.x));
    const float q2 = ladderGain(fourPoleK(at.z));
    switch (id) {
        case kOk0: return fourPoleK(at.x);
        case kOs0: return expRounded((1.449986f - q1) * 1.229991f) - 0.930001f;
        case kOslo1: return expRounded(3.15f - 1.75f * q1);
        case kOhp: {
            const float y = (0.5f * fs - at.f) * 2.0f / fs;
            return 3.6f * y - 1.5999f * (y * y) - 1.0f;
        }
        case kOk0x2: return fourPoleK(at.z);
        case kOslo: return expRounded((0.5f * q2 - 0.78f) * (-2.2f)) - 1.3f;
        case kOsloHyphen1: return expRounded(3.15f - 1.75f * q2);
        default: return 0.0f;
    }
}

// Three-pole group, i = 0 … 10400: V = i·0.001 − 0.4 volts, a pitch w bent around 9.1 V and a
// resonance scale r falling with V.
inline float threePoleEntry(TableId id, int i, float fs) {
    const float v = static_cast<float>(i) * 0.001f - 0.4f;
    const float w = clampTo(v + (v - 9.1f) * 0.093f, 0.0f, 10.0f);
    const PitchPoint at = pitchPoint(w - 5.0f, fs);
    float r = (20.8f - (2.0f * v - 7.8f)) * 0.102f;
    if (r < 0.0f) r = 0.0f;
    const bool oversampled = id == kOk0ThreeX2 || id == kOr0ThreeX2;
    const float k = threePoleK(oversampled ? at.z : at.x);
    if (id == kOk0Three || id == kOk0ThreeX2) return k;
    return expRounded(3.15f - 1.75f * (k + 1.0f) * 0.5f) * r;
}

// Saturation, i = 0 … 20000: tanh over −1 … 1 (tanh in double precision).
inline float tanhEntry(int i) {
    return static_cast<float>(std::tanh(static_cast<double>(static_cast<float>(i) * 0.0001f - 1.0f)));
}

// State-variable group, i = 0 … 10000.
inline float svVoltEntry(int i, float fs) {
    const float arg = 3.1415927f * 440.0f * pow2(static_cast<float>(i) * 0.001f - 5.0f) / fs;
    return static_cast<float>(2.0 * std::sin(static_cast<double>(arg)));
}
inline float svResEntry(int i) {
    const float g = 0.0512f * static_cast<float>(i);
    return (g * (g * 0.000025f + 0.009f) + 7.8f) * 0.1f;
}

// Entry i of any table at sample rate fs.
inline float tableEntry(TableId id, int i, float fs) {
    switch (id) {
        case kTanh: return tanhEntry(i);
        case kSvVolt: return svVoltEntry(i, fs);
        case kSvRes: return svResEntry(i);
        case kOk0Three:
        case kOr0Three:
        case kOk0ThreeX2:
        case kOr0ThreeX2: return threePoleEntry(id, i, fs);
        default: return pitchEntry(id, i, fs);
    }
}

// The fourteen tables as the module holds them (host memory, shared by all instances).
using TableSet = std::array<const float*, kTableCount>;

}  // namespace vorlane::dsp::filter
