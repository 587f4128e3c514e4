#pragma once
// "TALVERNA SCOPE INFO" in the real host, its Wave and Info outputs wired into the test
// recorder; what it sent, as captures (a 4800-byte Wave with the Info sent beside it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/router/recorder.h"

namespace vorlane::scope_test {

using Bytes = std::vector<uint8_t>;

inline constexpr std::size_t kWaveBytes = 4800;

inline int32_t word(const Bytes& bytes, std::size_t index) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes.at(4 * index + i)) << (8 * i);
    return static_cast<int32_t>(value);
}

struct Capture {
    int64_t clock = 0;
    Bytes wave;
    int32_t length = 0, sample_rate = 0, show_info = 0;  // the Info words
};

struct ScopeRig {
    host::Host host;

    explicit ScopeRig(double sample_rate = 44100.0, int block_size = 64) : host(options(sample_rate, block_size)) {
        host.add("scope", "TALVERNA SCOPE INFO");
        test_recorder::addRecorder(host, "log");
        host.connect("scope.Wave", "log.Blob 1");
        host.connect("scope.Info", "log.Blob 2");
    }

    static host::HostOptions options(double sample_rate, int block_size) {
        host::HostOptions result;
        result.sample_rate = sample_rate;
        result.block_size = block_size;
        return result;
    }

    // Every full Wave sent, with the Info that came at the same sample.
    std::vector<Capture> captures() {
        std::vector<Capture> result;
        for (const test_recorder::Arrival& arrival : test_recorder::arrivals(host, "log")) {
            if (arrival.pin == test_recorder::kBlob1 && arrival.bytes.size() == kWaveBytes) {
                result.push_back({arrival.clock, arrival.bytes});
            } else if (arrival.pin == test_recorder::kBlob2 && !arrival.bytes.empty()) {
                EXPECT_EQ(arrival.bytes.size(), 12u);
                EXPECT_FALSE(result.empty() || result.back().clock != arrival.clock) << "an Info without its Wave";
                if (result.empty() || arrival.bytes.size() != 12u) continue;
                result.back().length = word(arrival.bytes, 0);
                result.back().sample_rate = word(arrival.bytes, 1);
                result.back().show_info = word(arrival.bytes, 2);
            }
        }
        return result;
    }

    // The clocks at which an empty Wave arrived.
    std::vector<int64_t> emptyWaves() {
        std::vector<int64_t> clocks;
        for (const test_recorder::Arrival& arrival : test_recorder::arrivals(host, "log"))
            if (arrival.pin == test_recorder::kBlob1 && arrival.bytes.empty()) clocks.push_back(arrival.clock);
        return clocks;
    }
};

// Bytes [from, to) of a wave all holding `value` (as a signed byte).
inline bool holds(const Bytes& wave, std::size_t from, std::size_t to, int value) {
    for (std::size_t i = from; i < to; ++i)
        if (static_cast<int8_t>(wave.at(i)) != value) return false;
    return true;
}

}  // namespace vorlane::scope_test
