#pragma once
// The per-sample formulas of the modulation utilities, in their order of operations.
#include <algorithm>
#include <bit>
#include <cstdint>

namespace vorlane::dsp {

// Σ input k × amount k over interleaved pairs (input 1, amount 1, input 2, ...), added in pair
// order. `pairs` holds 2·kPairs buffers; out must not alias them.
template <int kPairs>
inline void sumOfProducts(const float* const* pairs, float* __restrict out, int count) {
    static_assert(kPairs >= 1);
    for (int i = 0; i < count; ++i) {
        float sum = pairs[0][i] * pairs[1][i];
        for (int k = 1; k < kPairs; ++k) sum = sum + pairs[2 * k][i] * pairs[2 * k + 1][i];
        out[i] = sum;
    }
}

// "QZ-MIX-MOD2": m = ((Mod − 1)·"Mix Mod" + 1)·in; each destination gets its weight × m.
inline float blendedModulation(float in, float mod, float mix_mod) { return ((mod - 1.0f) * mix_mod + 1.0f) * in; }

// A block of "QZ-MIX-MOD2": each destination = its weight × m. Outputs must not alias inputs.
inline void distributeModulation(const float* in, const float* mod, const float* mix_mod, const float* weight1,
                                 const float* weight2, const float* weight3, float* __restrict out1,
                                 float* __restrict out2, float* __restrict out3, int count) {
    for (int i = 0; i < count; ++i) {
        const float m = blendedModulation(in[i], mod[i], mix_mod[i]);
        out1[i] = weight1[i] * m;
        out2[i] = weight2[i] * m;
        out3[i] = weight3[i] * m;
    }
}

// "QZ-MOD KBD": the factor e that scales "mod".
//   d = |Kbd Val| limited to 1e-7 … 1;  e = ((Pitch In + note offset)·(Kbd Val·20) − 1)·d + 1 limited to 0 … 1
// The limits compare the floats' bits as integers, which keeps the loop free of branches (and
// floating-point comparisons, which the compiler will not turn into vector selects): the bits
// of non-negative floats order as their values. A NaN ends at a limit instead of passing
// through; finite and infinite values are limited exactly as the formula says.
inline float keyboardFactor(float pitch, float note_offset, float kbd_val) {
    constexpr std::uint32_t kSign = 0x80000000u;
    constexpr std::uint32_t kOne = std::bit_cast<std::uint32_t>(1.0f);
    constexpr std::uint32_t kFloor = std::bit_cast<std::uint32_t>(1e-7f);
    const std::uint32_t d = std::max(std::min(std::bit_cast<std::uint32_t>(kbd_val) & ~kSign, kOne), kFloor);
    const float e = ((pitch + note_offset) * (kbd_val * 20.0f) - 1.0f) * std::bit_cast<float>(d) + 1.0f;
    std::uint32_t bits = std::bit_cast<std::uint32_t>(e);
    bits &= ~static_cast<std::uint32_t>(static_cast<std::int32_t>(bits) >> 31);  // below 0: 0 (e is never −0)
    return std::bit_cast<float>(std::min(bits, kOne));
}

// "QZ MM": (1 − Mod On)·(Val·In) + Mod On·(Mod·Val·In).
inline float multipliedModulation(float in, float val, float mod, float mod_on) {
    return (1.0f - mod_on) * (val * in) + mod_on * (mod * val * in);
}

}  // namespace vorlane::dsp
