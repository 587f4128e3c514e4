#pragma once
// The settings block: 256 single-precision floats written by the designer into the
// data file and copied as the header of every wave file. Every value is a float;
// readers truncate enumerations and counts (see float_to_int.h).
#include <array>

namespace vorlane {

inline constexpr int kSettingsCount = 256;
using SettingsBlock = std::array<float, kSettingsCount>;

namespace settings {
enum Index : int {
    kMode = 0,         // 0 OSC, 1 LFO
    kTableCount = 1,   // N
    kTableLength = 2,  // L of the block's mode
    kQuality = 3,      // 1 LOW, 2 MED, 3 HI
    kType = 4,         // waveform of the target: 0 sine .. 4 free
    kWaveNumber = 5,   // wave number of the target
    kGibbs = 6,
    kLevel = 7,
    kM = 8,
    kK = 9,
    kMaxN = 10,  // lowest-frequency multiplier 1..32
    kLimitFreq = 11,
    kGibbsMode = 12,  // 1 Norm, -1 Att
    kIntF1 = 13,
    kIntF2 = 14,
    kIntF1Level = 15,
    kIntF2Level = 16,
    kLoopGroups = 17,    // G, "Loop Grp = 1>2>3>4"
    kLoopSwitch = 18,    // 0 on, 1 off
    kNoLoopGroups = 19,  // S
    kLoopPhase = 20,
    kGroupAmplitude = 21,  // 21..60: group g (0..3), harmonic j (0..9) at 21 + 10 g + j
    kGroupPhase = 61,      // 61..100: same layout
    kWF1 = 101,            // 0 Freq, 1 Harm
    kWF2 = 102,
    kType2 = 103,
    kWaveNumber2 = 104,
    kLoMix = 105,
    kHiMix = 106,
    kMixLevel = 107,  // "Mix WF"
    kMixOn = 108,     // 0 Off, 1 Lo-Hi, 2 Fixed
    kGlobalPhase = 109,
    kMixInv = 110,
    kMixOffset = 111,
    kReadWF = 112,
    kAllOffset = 113,
    kMultiply = 114,
    kMixStart = 115,
    kType3 = 116,
    kWaveNumber3 = 117,
    kZeroCrossing = 118,
    kCorOffset = 119,
    kFilterType1 = 120,
    kFilterType2 = 121,
    kMarker254 = 254,  // always 2.0
    kMarker255 = 255,  // always 127.0
};
}  // namespace settings

inline constexpr int kGroups = 4;
inline constexpr int kHarmonicsPerGroup = 10;
inline constexpr float kMarker254Value = 2.0f;
inline constexpr float kMarker255Value = 127.0f;

constexpr int groupAmplitudeIndex(int group, int harmonic) { return settings::kGroupAmplitude + 10 * group + harmonic; }
constexpr int groupPhaseIndex(int group, int harmonic) { return settings::kGroupPhase + 10 * group + harmonic; }

}  // namespace vorlane
