#pragma once
// Standard MIDI Files written byte by byte for the tests, independent of the library the host
// reads them with: a track is a list of (delta ticks, event bytes) and ends with End Of Track.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace vorlane::test::midi {

using Bytes = std::vector<uint8_t>;
using Track = std::vector<std::pair<uint32_t, Bytes>>;

inline void appendVariableLength(Bytes& out, uint32_t value) {
    Bytes groups{static_cast<uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0) groups.insert(groups.begin(), static_cast<uint8_t>((value & 0x7F) | 0x80));
    out.insert(out.end(), groups.begin(), groups.end());
}

inline void appendBigEndian(Bytes& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A tempo meta event: microseconds per quarter note.
inline Bytes tempo(uint32_t microseconds) {
    return {0xFF,
            0x51,
            3,
            static_cast<uint8_t>(microseconds >> 16),
            static_cast<uint8_t>(microseconds >> 8),
            static_cast<uint8_t>(microseconds)};
}

inline Bytes smfBytes(int type, int ticks_per_quarter, const std::vector<Track>& tracks) {
    Bytes file{'M', 'T', 'h', 'd'};
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, static_cast<uint32_t>(type), 2);
    appendBigEndian(file, static_cast<uint32_t>(tracks.size()), 2);
    appendBigEndian(file, static_cast<uint32_t>(ticks_per_quarter), 2);
    for (const Track& track : tracks) {
        Bytes data;
        for (const auto& [delta, event] : track) {
            appendVariableLength(data, delta);
            data.insert(data.end(), event.begin(), event.end());
        }
        data.insert(data.end(), {0x00, 0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        appendBigEndian(file, static_cast<uint32_t>(data.size()), 4);
        file.insert(file.end(), data.begin(), data.end());
    }
    return file;
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vorlane::test::midi
