#pragma once
// The harmonic list: amplitude and phase of harmonic n + 1 at entry n, built from the four
// groups of ten harmonics of the settings block.
#include <vector>

#include "common/settings_block.h"
#include "generator/run_settings.h"

namespace vorlane::generator {

// 4000 entries plus the 39 that the last pass may add past the limit.
inline constexpr int kHarmonicListSize = 4039;

struct HarmonicList {
    std::vector<float> amplitude = std::vector<float>(kHarmonicListSize, 0.0f);
    std::vector<float> phase = std::vector<float>(kHarmonicListSize, 0.0f);  // units of pi
    int built = 0;  // entries written by the passes; the rest are 0.0
};

HarmonicList buildHarmonicList(const vorlane::SettingsBlock& block, const SynthesisSettings& settings);

}  // namespace vorlane::generator
