#pragma once
// The shared wave blocks: a loader copies the three chosen wave files into them and every
// instance of its oscillator reads them. One spelling for both sides: a name that differs by a
// letter would give the oscillator an empty block of its own, and silence.
#include <array>

namespace vorlane {

// Slots in block order: waveform 1, waveform 2, sub.
using WaveBlockNames = std::array<const char*, 3>;

// "INIT QZ Oscillator 2 ns" feeds "QZ Oscillator 2 nosync".
inline constexpr WaveBlockNames kWaveBlocksNoSync{"QZOSC2a-wav", "QZOSC2a-wav2", "QZOSC2a-sub"};
// "INIT QZ Oscillator 2" feeds "QZ Oscillator 2".
inline constexpr WaveBlockNames kWaveBlocksSync{"QZOSC2b-wav", "QZOSC2b-wav2", "QZOSC2b-sub"};

}  // namespace vorlane
