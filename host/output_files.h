#pragma once
// Output files that appear complete or not at all: each is written under a temporary name
// beside its target and renamed over it only when every output of the run is done.
#include <filesystem>
#include <string>
#include <vector>

#include <sndfile.h>

namespace vorlane::host {

class PendingFiles {
public:
    PendingFiles() = default;
    ~PendingFiles();  // removes whatever was not committed
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // A temporary path for `target` (checked: its folder exists).
    std::filesystem::path reserve(const std::filesystem::path& target);
    // Renames every temporary file over its target. Throws HostError when one cannot be moved.
    void commit();

private:
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files_;  // temporary, target
    bool committed_ = false;
};

// A 32-bit float WAV written block by block, one channel per recorded pin.
class WavWriter {
public:
    WavWriter(const std::filesystem::path& path, int channels, int sample_rate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Channel c of frame i is channels[c][i].
    void write(const std::vector<const float*>& channels, int count);
    void close();

private:
    SNDFILE* file_ = nullptr;
    int channels_ = 0;
    std::vector<float> interleaved_;
    std::filesystem::path path_;
};

}  // namespace vorlane::host
