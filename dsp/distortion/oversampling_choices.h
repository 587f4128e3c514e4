#pragma once
// The distortion's "over" choices as one table of rows: the name the list shows (a row's index
// is its value), the shaping curve and the oversampling factor, which together choose the
// routine that runs the row. The "over" list and the routines both come from here.
#include <array>
#include <cstddef>
#include <string_view>

#include "dsp/distortion/distortion_routines.h"

namespace vorlane::dsp {

struct OverChoice {
    std::string_view name;
    Curve curve;
    int factor;  // 1, 2 or 4
};

inline constexpr std::array kOverChoices{
    OverChoice{"x1 A", Curve::kA, 1}, OverChoice{"x2 A", Curve::kA, 2}, OverChoice{"x4 A", Curve::kA, 4},
    OverChoice{"x1 B", Curve::kB, 1}, OverChoice{"x2 B", Curve::kB, 2}, OverChoice{"x4 B", Curve::kB, 4},
};
static_assert(kOverChoices.size() == 6, "\"over\" values 0 … 5");

// What the shaping routines carry from one block to the next: the previous boosted input and
// the filters of each factor.
struct ShapingState {
    OversamplingPair<float> twice{kTwiceOversampling};
    OversamplingPair<double> four_times{kFourTimesOversampling};
    float prev_boosted = 0.0f;

    void reset() {
        prev_boosted = 0.0f;
        twice.reset();
        four_times.reset();
    }
};

// The routine of row `kChoice`.
template <std::size_t kChoice>
inline void runOverChoice(const DistortionFrame& f, int count, const ShapeTables& tables, ShapingState& state) {
    constexpr OverChoice kRow = kOverChoices[kChoice];
    static_assert(kRow.factor == 1 || kRow.factor == 2 || kRow.factor == 4);
    if constexpr (kRow.factor == 1)
        runPlain<kRow.curve>(f, count, tables);
    else if constexpr (kRow.factor == 2)
        runOversampled<kRow.curve, 2>(f, count, tables, state.twice, state.prev_boosted);
    else
        runOversampled<kRow.curve, 4>(f, count, tables, state.four_times, state.prev_boosted);
}

}  // namespace vorlane::dsp
