#pragma once
// Layout of a wave file (.qzw): a flat array of little-endian 32-bit floats.
//   OSC: header 0..255, reference sine from 256, N tables of L samples from 4360, eight zeros.
//   LFO: header 0..255, the table from 256, eight zeros.
#include <cstddef>

namespace vorlane {

inline constexpr int kHeaderFloats = 256;
inline constexpr int kReferenceSineStart = 256;
inline constexpr int kOscTablesStart = 4360;
inline constexpr int kLfoTableStart = 256;
inline constexpr int kClosingZeros = 8;

constexpr long oscFileFloats(long length, long count) { return kOscTablesStart + count * length + kClosingZeros; }
constexpr long lfoFileFloats(long length) { return kLfoTableStart + length + kClosingZeros; }

// A shared wave block holds the loaded copy of the largest OSC file.
inline constexpr int kSharedWaveBlockFloats = 495888;
static_assert(oscFileFloats(4096, 120) == kSharedWaveBlockFloats);

// The largest LFO file.
inline constexpr int kLfoFileMaxFloats = 8456;
static_assert(lfoFileFloats(8192) == kLfoFileMaxFloats);

}  // namespace vorlane
