#pragma once
// The pitch band of OSC table t: its frequency, harmonic count and filter corners.
#include <cmath>

#include "common/float_to_int.h"
#include "generator/harmonic_list.h"
#include "generator/synthesizer.h"

namespace vorlane::generator {

struct OscBand {
    int harmonics;    // nH, capped at the harmonic list's size
    float np;         // nH + 1
    float corner[2];  // F1, F2: corner harmonic + 1
    float step[2];    // c1, c2: the notch recovery per harmonic, 1.5 / F
};

inline OscBand oscBand(const SynthesisSetup& setup, int t) {
    using vorlane::truncateTo;
    const SynthesisSettings& s = setup.settings;
    const float w = bandWidth(setup.table_count);
    const float v = static_cast<float>((t + 1) * static_cast<double>(w));
    float f = static_cast<float>(std::pow(2.0, static_cast<double>(v) - 5.0) * 440.0);
    const double lowest = s.lowest_multiplier * 13.75;
    if (static_cast<double>(f) < lowest) f = static_cast<float>(lowest);

    const int n_limit = truncateTo<int>(static_cast<double>(s.limit_frequency) / static_cast<double>(f));
    int n = n_limit;
    if (s.loop_switch == 1 && s.groups >= 1 && s.groups <= 4 && n_limit >= 10 * s.groups) n = 10 * s.groups;
    if (n > kHarmonicListSize) n = kHarmonicListSize;

    OscBand band{};
    band.harmonics = n;
    band.np = static_cast<float>(static_cast<double>(n) + 1.0);
    for (int j = 0; j < 2; ++j) {
        const FilterSettings& filter = s.filter[j];
        const int corner_harmonic = filter.in_harmonics
                                        ? truncateTo<int>(filter.corner)
                                        : truncateTo<int>(static_cast<double>(filter.corner) / static_cast<double>(f));
        band.corner[j] = static_cast<float>(static_cast<double>(corner_harmonic) + 1.0);
        band.step[j] = static_cast<float>(1.5 / static_cast<double>(band.corner[j]));
    }
    return band;
}

// nH of the LFO table: 1527 / "Max/n" (0 read as 1), or 10 G with the loop off.
inline int lfoHarmonics(const SynthesisSettings& s) {
    const int m = s.lowest_multiplier == 0 ? 1 : s.lowest_multiplier;
    if (s.loop_switch == 1 && s.groups >= 1 && s.groups <= 4) return 10 * s.groups;
    return 1527 / m;
}

}  // namespace vorlane::generator
