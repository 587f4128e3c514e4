#pragma once
// The per-sample formulas of the modulation utilities, in their order of operations.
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

// "QZ-MOD KBD": the factor e that scales "mod".
//   d = |Kbd Val| limited to 1e-7 … 1;  e = ((Pitch In + note offset)·(Kbd Val·20) − 1)·d + 1 limited to 0 … 1
inline float keyboardFactor(float pitch, float note_offset, float kbd_val) {
    float d = kbd_val < 0.0f ? -kbd_val : kbd_val;
    if (d >= 1.0f)
        d = 1.0f;
    else if (d <= 1e-7f)
        d = 1e-7f;
    float e = ((pitch + note_offset) * (kbd_val * 20.0f) - 1.0f) * d + 1.0f;
    if (e >= 1.0f)
        e = 1.0f;
    else if (e < 0.0f)
        e = 0.0f;
    return e;
}

// "QZ MM": (1 − Mod On)·(Val·In) + Mod On·(Mod·Val·In).
inline float multipliedModulation(float in, float val, float mod, float mod_on) {
    return (1.0f - mod_on) * (val * in) + mod_on * (mod * val * in);
}

}  // namespace vorlane::dsp
