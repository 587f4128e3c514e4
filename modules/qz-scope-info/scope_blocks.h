#pragma once
// What the scope's two sides share: the capture block (signed 8-bit samples) and the
// 12-byte information block of three little-endian 32-bit words, and the arithmetic that
// fills them.
#include <algorithm>
#include <array>
#include <cstdint>

#include "common/float_to_int.h"

namespace vorlane::scope {

inline constexpr int kCaptureBytes = 4800;
inline constexpr int kInfoBytes = 12;
inline constexpr int32_t kShortestCapture = 11;

using CaptureBlock = std::array<uint8_t, kCaptureBytes>;
using InfoBlock = std::array<uint8_t, kInfoBytes>;

struct Info {
    int32_t length = 0;       // capture length in samples
    int32_t sample_rate = 0;  // Hz, truncated
    int32_t show_info = 0;    // the display writes its text line when 1
};

inline void storeWord(uint8_t* at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline int32_t loadWord(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

inline InfoBlock encodeInfo(const Info& info) {
    InfoBlock block{};
    storeWord(block.data(), info.length);
    storeWord(block.data() + 4, info.sample_rate);
    storeWord(block.data() + 8, info.show_info);
    return block;
}

inline Info decodeInfo(const uint8_t* block) { return {loadWord(block), loadWord(block + 4), loadWord(block + 8)}; }

// Samples to capture for a Time value (1.0 is 10 ms), whatever Time holds (NaN, infinities).
inline int32_t captureLength(float time, float samples_per_ms) {
    const float length = time * samples_per_ms * 10.0f;
    return std::clamp(truncateTo<int32_t>(length), kShortestCapture, int32_t{kCaptureBytes});
}

// A sample as a signed byte: x * 127, clipped to +-127, truncated.
inline uint8_t captureByte(float x) {
    float v = x * 127.0f;
    if (v >= 127.0f) v = 127.0f;
    if (v <= -127.0f) v = -127.0f;
    return static_cast<uint8_t>(truncateTo<int8_t>(v));
}

// The shortest pause after a capture, about a fifteenth of a second.
inline int32_t shortestHoldOff(float sample_rate) { return truncateTo<int32_t>(sample_rate * 0.06666667f); }

}  // namespace vorlane::scope
