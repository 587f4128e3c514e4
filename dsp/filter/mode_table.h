#pragma once
// The 32 modes of the multimode filter as one table of rows: the name the Mode list shows, the
// kernel (its coefficient step and sample step), how Cutoff is clamped before the lookups, and
// which control caches decide when the coefficient step runs. A row's index is its Mode value;
// the Mode list, the routines and the clamps all come from here.
#include <cstddef>
#include <string_view>
#include <tuple>

#include "dsp/filter/ladder_modes.h"
#include "dsp/filter/oversampled_modes.h"
#include "dsp/filter/state_variable_modes.h"

namespace vorlane::dsp::filter {

// Cutoff − offset, clamped to lo … hi; hi is held at or below the family's bound at the present
// sample rate (rate_bounds.h; from 44100 Hz up the bound lies above hi and changes nothing).
struct CutoffClamp {
    float lo = 0.0f;
    float hi = 0.0f;
    float offset = 0.0f;
    float RateBounds::*top = &RateBounds::unbounded;
};

// The clamp's hi brought down to the family's bound, found once per block: clamping to the lower
// of hi and the bound is the same as clamping to hi and then to the bound.
inline float topAtRate(CutoffClamp clamp, const RateBounds& bounds) {
    const float top = bounds.*clamp.top;
    return top < clamp.hi ? top : clamp.hi;
}

// Cutoff − offset clamped to lo … top (lo and the offset stay constants of the mode).
constexpr float clampCutoff(float cutoff, CutoffClamp clamp, float top) {
    return clampTo(cutoff - clamp.offset, clamp.lo, top);
}

// Which controls are compared with their caches.
enum class Compare { kCutoff, kCutoffAndRes };

// Mode 0 copies In to Out.
struct Bypass {};

template <class K>
struct ModeRow {
    using Kernel = K;
    std::string_view name;
    K kernel;
    CutoffClamp clamp;
    Compare compares;
};
// Spelt out for compilers without deduction from aggregate initialisation (clang before 17).
template <class K>
ModeRow(std::string_view, K, CutoffClamp, Compare) -> ModeRow<K>;

inline constexpr CutoffClamp kFourPoleRange{0.0f, 0.99f, 0.0f, &RateBounds::four_pole};
inline constexpr CutoffClamp kThreePoleRange{0.0f, 1.039f, 0.0f, &RateBounds::three_pole};
inline constexpr CutoffClamp kBandPassRange{0.0f, 1.039f, 0.0f, &RateBounds::three_pole_band_pass};
inline constexpr CutoffClamp kOversampledThreePoleRange{0.0f, 1.039f, 0.0f, &RateBounds::three_pole_oversampled};
inline constexpr CutoffClamp kHighPassRange{0.0f, 1.039f, 0.0f, &RateBounds::high_pass};
inline constexpr CutoffClamp kSvRange{0.0f, 1.0f, 0.0f, &RateBounds::state_variable};
inline constexpr CutoffClamp kSingleSvRange{0.0f, 0.9f, 0.0f, &RateBounds::state_variable};
inline constexpr auto kBoth = Compare::kCutoffAndRes;

// ThreePole<tap, high-pass stages, scaled by 1 − Res·0.5>.
inline constexpr std::tuple kModeRows{
    ModeRow{"--", Bypass{}, {}, Compare::kCutoff},
    ModeRow{"NoRes", NoRes{}, kFourPoleRange, Compare::kCutoff},
    ModeRow{"Hq", Hq{}, kFourPoleRange, kBoth},
    ModeRow{"HqM", HqM{}, kFourPoleRange, kBoth},
    ModeRow{"LoM", LoM{}, kFourPoleRange, kBoth},
    ModeRow{"Mg*", MoogLike<false>{}, {0.0f, 1.039f, 0.0009f, &RateBounds::four_pole_oversampled}, kBoth},
    ModeRow{"Mgd*", MoogLike<true>{}, {0.0f, 1.039f, 0.00395f, &RateBounds::four_pole_oversampled}, kBoth},
    ModeRow{"LP18*", ThreePoleSaturating<false>{}, kOversampledThreePoleRange, kBoth},
    ModeRow{"LP18d*", ThreePoleSaturating<true>{}, kOversampledThreePoleRange, kBoth},
    ModeRow{"LP18", ThreePole<3, 0, false>{}, kThreePoleRange, kBoth},
    ModeRow{"BP18a", ThreePole<3, 4, false>{}, kBandPassRange, kBoth},
    ModeRow{"BP18b", ThreePole<3, 3, false>{}, kBandPassRange, kBoth},
    ModeRow{"LP12", ThreePole<2, 0, true>{}, kThreePoleRange, kBoth},
    ModeRow{"BP12a", ThreePole<2, 4, true>{}, kBandPassRange, kBoth},
    ModeRow{"BP12b", ThreePole<2, 3, true>{}, kBandPassRange, kBoth},
    ModeRow{"LP6", ThreePole<1, 0, true>{}, kThreePoleRange, kBoth},
    ModeRow{"BP6a", ThreePole<1, 4, true>{}, kBandPassRange, kBoth},
    ModeRow{"BP6b", ThreePole<1, 3, true>{}, kBandPassRange, kBoth},
    ModeRow{"HP", HP{}, kHighPassRange, kBoth},
    ModeRow{"SvLp", SvTwoPole<SvOutput::kLow, false>{}, kSvRange, kBoth},
    ModeRow{"SvHp", SvTwoPole<SvOutput::kLow, true>{}, kSvRange, kBoth},
    ModeRow{"SvBp", SvTwoPole<SvOutput::kBand, false>{}, kSvRange, kBoth},
    ModeRow{"SvBr", SvBr{}, kSvRange, kBoth},
    ModeRow{"LpCS", SvSingle<SvOutput::kLow>{}, kSingleSvRange, kBoth},
    ModeRow{"HpCS", SvSingle<SvOutput::kHigh>{}, kSingleSvRange, kBoth},
    ModeRow{"BpCS", SvSingle<SvOutput::kBand>{}, kSingleSvRange, kBoth},
    ModeRow{"RsvLp", Rsv<SvOutput::kLow>{}, kSvRange, kBoth},
    ModeRow{"RsvHp", Rsv<SvOutput::kHigh>{}, kSvRange, kBoth},
    ModeRow{"RsvBp", Rsv<SvOutput::kBand>{}, kSvRange, kBoth},
    ModeRow{"RsvBr", RsvBr{}, {0.0f, 0.93f, 0.0f, &RateBounds::undamped_state_variable}, Compare::kCutoff},
    ModeRow{"Synthi*", Synthi<true>{}, {0.0f, 1.054f}, kBoth},
    ModeRow{"Vcs3*", Synthi<false>{}, {0.0f, 1.054f}, kBoth},
};

inline constexpr std::size_t kModeCount = std::tuple_size_v<decltype(kModeRows)>;
static_assert(kModeCount == 32, "Mode values 0 … 31");

template <std::size_t M>
inline constexpr auto kModeRow = std::get<M>(kModeRows);

}  // namespace vorlane::dsp::filter
