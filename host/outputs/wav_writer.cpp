/*
 * Writes blocks of float samples as an interleaved WAV file and gathers each channel's peak and
 * count of non-finite samples on the way. The constructor writes a header for zero frames to claim
 * its space, write() appends samples behind it, and close() goes back to fill in the true sizes.
 * Without close() the header still says that the file holds no frames.
 */
#include "host/outputs/wav_writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

// 12 + 26 + 12 + 8 = 58 bytes, which writeHeader() must match exactly: the samples start right
// behind them.
constexpr uint32_t kHeaderBytes = 12 + (8 + 18) + (8 + 4) + 8;  // RIFF, fmt, fact, data header
constexpr uint16_t kIeeeFloat = 3;

// Low byte first, as RIFF requires: 0x1234 is stored as 34 12, whatever the byte order of the
// machine.
void put16(std::vector<unsigned char>& out, uint16_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}

// The array size admits only four-letter literals; their terminating null is left out.
void putTag(std::vector<unsigned char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

int64_t WavWriter::maxFrames(int channels) {
    // The header is subtracted because the RIFF size covers most of it too. Two channels give
    // (4294967295 - 58) / 8 = 536870904 frames.
    return (int64_t{std::numeric_limits<uint32_t>::max()} - kHeaderBytes) / (4 * int64_t{channels});
}

WavWriter::WavWriter(const std::filesystem::path& path, int channels, int sample_rate, std::string shown)
    : channels_(channels),
      sample_rate_(sample_rate),
      summary_(static_cast<std::size_t>(channels)),
      shown_(shown.empty() ? path.string() : std::move(shown)) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throw HostError("cannot write \"" + shown_ + "\": " + std::strerror(errno));
    writeHeader(0);
}

WavWriter::~WavWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

// Rewinds first, so it serves both the opening and the closing; after the first call the file
// position is where the samples begin.
void WavWriter::writeHeader(uint32_t frames) {
    // Cannot wrap around, since write() refuses frames beyond maxFrames().
    const uint32_t data_bytes = frames * 4u * static_cast<uint32_t>(channels_);
    std::vector<unsigned char> header;
    putTag(header, "RIFF");
    // The RIFF size leaves out its own tag and size field: 100 stereo frames give 50 + 800 = 850.
    put32(header, kHeaderBytes - 8 + data_bytes);
    putTag(header, "WAVE");
    putTag(header, "fmt ");
    put32(header, 18);
    put16(header, kIeeeFloat);
    put16(header, static_cast<uint16_t>(channels_));
    put32(header, static_cast<uint32_t>(sample_rate_));
    put32(header, static_cast<uint32_t>(sample_rate_) * 4u * static_cast<uint32_t>(channels_));  // bytes per second
    put16(header, static_cast<uint16_t>(4 * channels_));                                         // bytes per frame
    put16(header, 32);                                                                           // bits per sample
    put16(header, 0);                                                                            // extension size
    putTag(header, "fact");
    put32(header, 4);
    put32(header, frames);
    putTag(header, "data");
    put32(header, data_bytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())
        throw HostError("cannot write \"" + shown_ + "\": " + std::strerror(errno));
}

void WavWriter::write(const std::vector<const float*>& channels, int count) {
    // Tested before anything is written, so a refused block leaves the file and the summaries as
    // they were.
    if (frames_ + count > maxFrames(channels_))
        throw HostError("\"" + shown_ + "\" would exceed the 4 GiB a WAV file can hold");
    bytes_.clear();
    bytes_.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(channels_) * 4);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels_; ++c) {
            const float sample = channels[static_cast<std::size_t>(c)][i];
            ChannelSummary& summary = summary_[static_cast<std::size_t>(c)];
            // Kept out of the peak, as a single infinity would hide the level of the other
            // samples.
            if (std::isfinite(sample))
                summary.peak = std::max(summary.peak, std::fabs(sample));
            else
                ++summary.non_finite;
            // The bits are stored unchanged, NaN and infinity included.
            put32(bytes_, std::bit_cast<uint32_t>(sample));
        }
    }
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size())
        throw HostError("cannot write \"" + shown_ + "\": " + std::strerror(errno));
    frames_ += count;
}

void WavWriter::close() {
    if (file_ == nullptr) return;
    writeHeader(static_cast<uint32_t>(frames_));
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared before the throw, so that the destructor does not close the file a second time and a
    // repeated close() does nothing.
    file_ = nullptr;
    if (!flushed || !closed) throw HostError("cannot finish \"" + shown_ + "\"");
}

}  // namespace vorlane::host
