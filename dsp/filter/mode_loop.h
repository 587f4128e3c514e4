#pragma once
// The per-sample loop every mode runs on a block: compare the controls with their caches, run the
// coefficient step where one changed, run the sample step. The registers, coefficients and
// caches are copied into locals for the block so that they stay in processor registers.
#include <tuple>
#include <type_traits>

#include "dsp/filter/mode_table.h"

namespace vorlane::dsp::filter {

// Every register of every mode family. A mode uses the one its kernel names; a reset clears all.
using FilterRegisters =
    std::tuple<FourPoleLadder, DualLadder, ThreePoleLadder, HighPassChain, StateVariablePair, OversampledLadder>;

// The buffers of one process call, already offset to the first sample.
struct Frame {
    const float* in;
    const float* cutoff;
    const float* res;
    const float* poles;
    float* out;
};

template <const auto& kRow>
void runMode(FilterRegisters& registers, Coefficients& coefficients, ControlCaches& caches, const Context& ctx,
             const Frame& f, int count) {
    using Kernel = typename std::remove_cvref_t<decltype(kRow)>::Kernel;
    if constexpr (std::is_same_v<Kernel, Bypass>) {
        for (int i = 0; i < count; ++i) f.out[i] = f.in[i];
    } else {
        using State = typename Kernel::State;
        State state = std::get<State>(registers);
        Coefficients c = coefficients;
        ControlCaches cache = caches;
        const float top = topAtRate(kRow.clamp, ctx.bounds);
        for (int i = 0; i < count; ++i) {
            const float cutoff = f.cutoff[i];
            const Controls controls{f.res[i], f.poles[i], f.res[i] != cache.res};
            bool changed = cutoff != cache.cutoff;
            if constexpr (kRow.compares == Compare::kCutoffAndRes) changed = changed || controls.res_changed;
            if (changed) [[unlikely]] {
                cache = {cutoff, controls.res};
                Kernel::coefficients(c, state, ctx, clampCutoff(cutoff, kRow.clamp, top), controls);
            }
            f.out[i] = Kernel::sample(state, c, ctx, f.in[i], controls);
        }
        std::get<State>(registers) = state;
        coefficients = c;
        caches = cache;
    }
}

}  // namespace vorlane::dsp::filter
