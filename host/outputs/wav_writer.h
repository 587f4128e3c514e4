#pragma once
// A 32-bit float WAV file written block by block, one channel per recorded pin, with what the
// samples were like (peak, silence, non-finite values) for the warnings after a render.
//
// The header is the plain IEEE-float form: a "fmt " chunk of 18 bytes (its extension size 0,
// as readers such as sox expect of a non-PCM format), a "fact" chunk, then "data". Nothing in
// it depends on the time of writing, so the same samples give the same bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::host {

class WavWriter {
public:
    struct ChannelSummary {
        float peak = 0.0f;       // largest magnitude of the finite samples
        int64_t non_finite = 0;  // NaN or infinite samples
        bool silent() const { return peak == 0.0f && non_finite == 0; }
    };

    // Frames a file of `channels` channels may hold: the data chunk's size is a 32-bit count.
    static int64_t maxFrames(int channels);

    // Messages name the file as `shown` (the output a temporary file stands for); default: path.
    WavWriter(const std::filesystem::path& path, int channels, int sample_rate, std::string shown = {});
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Channel c of frame i is channels[c][i]. Throws HostError when the file cannot take them.
    void write(const std::vector<const float*>& channels, int count);
    // Completes the header. Throws HostError when the file cannot be finished.
    void close();

    const std::vector<ChannelSummary>& summary() const { return summary_; }

private:
    void writeHeader(uint32_t frames);

    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int sample_rate_ = 0;
    int64_t frames_ = 0;
    std::vector<unsigned char> bytes_;
    std::vector<ChannelSummary> summary_;
    std::string shown_;
};

}  // namespace vorlane::host
