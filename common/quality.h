#pragma once
// "Wave Quality" 1 LOW, 2 MED, 3 HI: table lengths and table count.
#include <optional>

namespace vorlane {

struct Quality {
    int osc_length;   // samples per OSC table, L
    int lfo_length;   // samples of the LFO table
    int table_count;  // OSC tables, N
};

inline constexpr Quality kQualities[3] = {
    {512, 2048, 30},
    {2048, 4096, 60},
    {4096, 8192, 120},
};

inline constexpr int kMinQuality = 1;
inline constexpr int kMaxQuality = 3;

// The row of a quality level, or nothing for a level outside 1..3.
constexpr std::optional<Quality> qualityFor(int level) noexcept {
    if (level < kMinQuality || level > kMaxQuality) return std::nullopt;
    return kQualities[level - 1];
}

}  // namespace vorlane
