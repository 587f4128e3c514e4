#pragma once
// "QZ-MOD VORLANE" in the real host, its output wired into the test recorder: a list of steps
// (MIDI messages and settings), ten samples apart, and what the router sent at which step.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/api/host.h"
#include "tests/router/recorder.h"

namespace vorlane::router_test {

using Bytes = std::vector<uint8_t>;

inline Bytes on(int note, int velocity = 100, int channel = 0) {
    return {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)};
}
inline Bytes off(int note, int velocity = 64, int channel = 0) {
    return {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)};
}
inline Bytes allNotesOff(int channel = 0) { return {static_cast<uint8_t>(0xB0 | channel), 123, 0}; }

// One step: a MIDI message, or settings that arrive together.
struct Step {
    Bytes midi;
    std::map<std::string, int> settings;
    Step(Bytes message) : midi(std::move(message)) {}  // implicit, so that a list of steps reads as messages
    Step(std::map<std::string, int> values) : settings(std::move(values)) {}
};
inline Step set(const std::string& pin, int value) { return Step(std::map<std::string, int>{{pin, value}}); }

// A message the router sent, at the step that caused it.
struct Sent {
    int step = 0;
    Bytes bytes;
    bool operator==(const Sent&) const = default;
};

inline void PrintTo(const Sent& sent, std::ostream* out) {
    *out << "step " << sent.step << ":";
    for (uint8_t byte : sent.bytes) *out << ' ' << std::hex << static_cast<int>(byte) << std::dec;
}

inline constexpr int64_t kStepSamples = 10;

// Runs the steps through a router with the given first settings; the messages it sent.
inline std::vector<Sent> route(const std::map<std::string, int>& settings, const std::vector<Step>& steps) {
    host::HostOptions options;
    options.block_size = 64;
    host::Host host(options);
    host.add("router", "QZ-MOD VORLANE");
    test_recorder::addRecorder(host, "log");
    host.connect("router.MIDI Out", "log.MIDI In");
    for (const auto& [pin, value] : settings) host.set("router." + pin, value);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int64_t at = kStepSamples * static_cast<int64_t>(i + 1);
        if (!steps[i].midi.empty()) host.at(at, "router.MIDI In", host::PinValue{0.0, "", steps[i].midi});
        for (const auto& [pin, value] : steps[i].settings) host.at(at, "router." + pin, value);
    }
    host.run(kStepSamples * static_cast<int64_t>(steps.size() + 2));
    std::vector<Sent> sent;
    for (const test_recorder::Arrival& arrival : test_recorder::arrivals(host, "log")) {
        if (arrival.pin != test_recorder::kMidiIn) continue;
        // Messages carry the time of the step that caused them; -1 marks any other time.
        const bool on_step = arrival.clock % kStepSamples == 0 && arrival.clock > 0;
        sent.push_back({on_step ? static_cast<int>(arrival.clock / kStepSamples) - 1 : -1, arrival.bytes});
    }
    return sent;
}

}  // namespace vorlane::router_test
