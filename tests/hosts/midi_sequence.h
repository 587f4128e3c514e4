#pragma once
// A short MIDI sequence a test plays into a host: channel messages at times in seconds, and the
// notes it holds (what a test checks the sound against).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vorlane::test::hosts {

struct MidiMessage {
    double seconds = 0.0;
    std::array<uint8_t, 3> bytes{};
    uint8_t size = 3;
};

struct Note {
    int key = 60;
    double start = 0.0;   // seconds
    double length = 0.5;  // seconds
    int velocity = 100;
};

// Frequency of a MIDI key in equal temperament, A4 (69) = 440 Hz.
inline double keyFrequency(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

class MidiSequence {
public:
    MidiSequence& note(Note n, int channel = 0) {
        notes_.push_back(n);
        push(n.start, {static_cast<uint8_t>(0x90 | channel), byte(n.key), byte(n.velocity)});
        push(n.start + n.length, {static_cast<uint8_t>(0x80 | channel), byte(n.key), 0});
        return *this;
    }
    MidiMessage& controller(double seconds, int number, int value, int channel = 0) {
        return push(seconds, {static_cast<uint8_t>(0xB0 | channel), byte(number), byte(value)});
    }
    // `value` from -8192 (lowest) through 0 (centre) to 8191.
    MidiMessage& pitchBend(double seconds, int value, int channel = 0) {
        const int raw = std::clamp(value + 8192, 0, 16383);
        return push(seconds, {static_cast<uint8_t>(0xE0 | channel), byte(raw & 0x7F), byte(raw >> 7)});
    }

    // By time; messages at the same time keep the order they were added in.
    std::vector<MidiMessage> messages() const {
        std::vector<MidiMessage> sorted = messages_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const MidiMessage& a, const MidiMessage& b) { return a.seconds < b.seconds; });
        return sorted;
    }
    const std::vector<Note>& notes() const { return notes_; }
    // When the last message is sent.
    double end() const {
        double last = 0.0;
        for (const MidiMessage& m : messages_) last = std::max(last, m.seconds);
        return last;
    }

private:
    static uint8_t byte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 127)); }
    MidiMessage& push(double seconds, std::array<uint8_t, 3> bytes) {
        messages_.push_back({seconds, bytes, 3});
        return messages_.back();
    }
    std::vector<MidiMessage> messages_;
    std::vector<Note> notes_;
};

}  // namespace vorlane::test::hosts
