/*
 * Cuts time windows out of a recording and moves recordings to and from WAV files. In memory each
 * channel is a vector of its own, while libsndfile transfers interleaved frames, so both
 * directions go through a buffer where channel c of frame i sits at i * channels + c. A failed
 * open or a short transfer throws std::runtime_error.
 */
#include "tests/hosts/recording.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vorlane::test::hosts {

// Returns a view, not a copy: it is valid only while the recording lives and its samples stay in
// place. Times outside the recording are clamped to its ends; 0.2 to 0.98 s at 48000 Hz gives
// samples 9600 up to 47040.
std::span<const float> Recording::seconds(std::size_t channel, double from, double to) const {
    const std::vector<float>& samples = channels.at(channel);
    const auto at = [&](double t) {
        return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0.0, std::round(t * rate))), 0,
                                       samples.size());
    };
    const std::size_t begin = at(from);
    // A window whose end lies before its start becomes empty instead of wrapping around in the
    // subtraction.
    const std::size_t end = std::max(begin, at(to));
    return std::span<const float>(samples).subspan(begin, end - begin);
}

void writeWav(const Recording& recording, const std::filesystem::path& file) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(recording.rate);
    info.channels = static_cast<int>(recording.channels.size());
    // Float samples keep peaks above full scale, which an integer format could not hold.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    const std::size_t frames = recording.frames();
    std::vector<float> interleaved(frames * recording.channels.size());
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < recording.channels.size(); ++c)
            interleaved[i * recording.channels.size() + c] = recording.channels[c][i];
    const sf_count_t wrote = sf_writef_float(sound, interleaved.data(), static_cast<sf_count_t>(frames));
    sf_close(sound);
    if (wrote != static_cast<sf_count_t>(frames)) throw std::runtime_error("cannot write all of " + file.string());
}

Recording readWav(const std::filesystem::path& file) {
    // libsndfile wants the format zeroed when reading such files and fills in the rest from the
    // header.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) throw std::runtime_error("cannot read " + file.string() + ": " + sf_strerror(nullptr));
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * channels);
    const sf_count_t got = sf_readf_float(sound, interleaved.data(), info.frames);
    // Closed before the count is checked, so the throw below leaves no open handle.
    sf_close(sound);
    if (got != info.frames) throw std::runtime_error("cannot read all of " + file.string());
    Recording recording;
    recording.rate = info.samplerate;
    recording.channels.assign(channels, std::vector<float>(static_cast<std::size_t>(info.frames)));
    for (std::size_t i = 0; i < static_cast<std::size_t>(info.frames); ++i)
        for (std::size_t c = 0; c < channels; ++c) recording.channels[c][i] = interleaved[i * channels + c];
    return recording;
}

}  // namespace vorlane::test::hosts
