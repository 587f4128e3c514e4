#pragma once
// What the test recorder plug-in ("Vorlane Test Recorder") saw: every MIDI message and blob
// value that reached it, in order, with its sample clock. Wire an output to its "MIDI In",
// "Blob 1" or "Blob 2" and read the arrivals after running.
#include <cstdint>
#include <string>
#include <vector>

#include "host/api/host.h"

namespace vorlane::test_recorder {

struct Arrival {
    int64_t clock = 0;
    int pin = 0;  // 0 MIDI In, 1 Blob 1, 2 Blob 2
    std::vector<uint8_t> bytes;
    bool operator==(const Arrival&) const = default;
};

inline constexpr int kMidiIn = 0;
inline constexpr int kBlob1 = 1;
inline constexpr int kBlob2 = 2;

inline void addRecorder(vorlane::host::Host& host, const std::string& name) { host.add(name, VORLANE_TEST_RECORDER); }

inline std::vector<Arrival> arrivals(vorlane::host::Host& host, const std::string& recorder) {
    const std::vector<uint8_t> log = host.value(recorder + ".Log").bytes.toVector();
    std::vector<Arrival> result;
    std::size_t at = 0;
    const auto take = [&](int bytes) {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(log.at(at++)) << (8 * i);
        return value;
    };
    while (at < log.size()) {
        Arrival arrival;
        arrival.clock = static_cast<int64_t>(take(8));
        arrival.pin = static_cast<int>(take(1));
        const auto size = static_cast<std::size_t>(take(4));
        arrival.bytes.assign(log.begin() + static_cast<std::ptrdiff_t>(at),
                             log.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        result.push_back(std::move(arrival));
    }
    return result;
}

}  // namespace vorlane::test_recorder
