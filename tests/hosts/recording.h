#pragma once
// Audio a test recorded or a host exported: channels of float samples at a rate, to and from WAV
// files (libsndfile).
#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

namespace vorlane::test::hosts {

struct Recording {
    double rate = 0.0;
    std::vector<std::vector<float>> channels;

    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
    // Samples of one channel from `from` to `to` seconds (clipped to the recording).
    std::span<const float> seconds(std::size_t channel, double from, double to) const;
};

// 32-bit float WAV.
void writeWav(const Recording& recording, const std::filesystem::path& file);
// Any format libsndfile reads, as floats (16-bit PCM as n / 32768).
Recording readWav(const std::filesystem::path& file);

}  // namespace vorlane::test::hosts
