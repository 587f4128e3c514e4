#pragma once
// The names that tell the two loader builds apart; everything else is shared.
#include "common/wave_blocks.h"

#if defined(QZ_OSC_INIT_VARIANT_A) == defined(QZ_OSC_INIT_VARIANT_B)
#error "define exactly one of QZ_OSC_INIT_VARIANT_A and QZ_OSC_INIT_VARIANT_B"
#endif

namespace vorlane::wave_loader {

#if defined(QZ_OSC_INIT_VARIANT_A)
inline constexpr const char* kLoaderName = "INIT QZ Oscillator 2 ns";
inline constexpr const char* kLoaderAbout = "INIT QZ Oscillator 2 ns v1.0";
inline constexpr vorlane::WaveBlockNames kLoaderBlocks = vorlane::kWaveBlocksNoSync;
#else
inline constexpr const char* kLoaderName = "INIT QZ Oscillator 2";
inline constexpr const char* kLoaderAbout = "INIT QZ Oscillator 2 v1.0";
inline constexpr vorlane::WaveBlockNames kLoaderBlocks = vorlane::kWaveBlocksSync;
#endif

}  // namespace vorlane::wave_loader
