/*
 * Builds a settings block from a quality number: the table count and length come from that
 * quality's entry, the rest are fixed values, and tests override single slots afterwards.
 */
#pragma once
// The settings block the designer exports with every pin at its default value (the block of
// examples/default/data.qzw), at any quality.
#include "common/quality.h"
#include "common/settings_block.h"

namespace vorlane::generator::reference {

inline vorlane::SettingsBlock designerDefaultBlock(int quality = 2) {
    namespace idx = vorlane::settings;
    // Dereferenced directly, so quality must be one that qualityFor knows.
    const vorlane::Quality q = *vorlane::qualityFor(quality);
    vorlane::SettingsBlock b{};
    b[idx::kMode] = 0.0f;
    b[idx::kTableCount] = static_cast<float>(q.table_count);
    b[idx::kTableLength] = static_cast<float>(q.osc_length);
    b[idx::kQuality] = static_cast<float>(quality);
    b[idx::kWaveNumber] = 255.0f;
    b[idx::kGibbs] = 1.0f;
    b[idx::kLevel] = 1.0f;
    b[idx::kM] = 1.0f;
    b[idx::kK] = 1.0f;
    b[idx::kMaxN] = 1.0f;
    b[idx::kLimitFreq] = 23200.0f;
    b[idx::kGibbsMode] = 1.0f;
    b[idx::kIntF1] = 4000.0f;
    b[idx::kIntF2] = 12000.0f;
    b[idx::kLoopGroups] = 1.0f;
    // Four groups of ten amplitudes, all 1, so entry n of the harmonic list, counted from 0, comes
    // out as 1 / (n + 1).
    for (int i = 0; i < 40; ++i) b[idx::kGroupAmplitude + i] = 1.0f;
    b[idx::kWaveNumber2] = 255.0f;
    b[idx::kLoMix] = 4.0f;
    b[idx::kHiMix] = 6.0f;
    b[idx::kMixLevel] = 1.0f;
    b[idx::kMixInv] = 1.0f;
    b[idx::kMultiply] = 1.0f;
    b[idx::kWaveNumber3] = 255.0f;
    b[idx::kMarker254] = vorlane::kMarker254Value;
    b[idx::kMarker255] = vorlane::kMarker255Value;
    return b;
}

}  // namespace vorlane::generator::reference
