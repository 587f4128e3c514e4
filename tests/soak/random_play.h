#pragma once
// What a host and a player throw at a plug-in, drawn from one seeded generator: MIDI as
// keyboards, sequencers and controllers send it (notes, bends, controllers, channel modes,
// aftertouch, program changes, system exclusive, real-time bytes, now and then a malformed
// message), control values inside and beyond each port's range, block lengths, and input
// signals from silence to full scale (±1, the 10 V the modules are made for).
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/soak/hosted_plugin.h"

namespace vorlane::test::soak {

struct TimedMidi {
    uint32_t frame = 0;
    uint32_t size = 0;
    std::array<uint8_t, 64> bytes{};
};

// What the MIDI of a run held, for the summaries.
struct MidiCounts {
    uint64_t notes = 0;  // note-ons with a velocity
    uint64_t messages = 0;
};

class RandomPlay {
public:
    explicit RandomPlay(uint64_t seed) : random_(seed) {}

    std::mt19937_64& random() { return random_; }
    bool chance(double probability) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability; }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A run length in 0 … max_block: mostly the usual powers of two, often anything at all.
    uint32_t blockLength(int max_block);

    // The MIDI of one run of `samples` samples, in time order. Without notes (while voices are
    // to fall silent) only bends, controllers below the pedals, aftertouch and system bytes.
    void midiFor(uint32_t samples, bool notes, std::vector<TimedMidi>& out, MidiCounts& counts);
    // Sustain and sostenuto released and All Notes Off, on every channel, at frame 0.
    static void allNotesOff(std::vector<TimedMidi>& out);

    // A value for the port: within its range, at its ends, or now and then beyond them.
    float controlValue(const ControlPortInfo& port);

    // Fills an input channel with the signal of the present stretch (it changes now and then).
    void fillSignal(float* out, uint32_t samples);

private:
    TimedMidi channelMessage(uint32_t frame, bool notes);
    TimedMidi systemMessage(uint32_t frame);

    std::mt19937_64 random_;
    int signal_kind_ = 0;
    double phase_ = 0.0;
    double step_ = 0.01;
    float level_ = 0.5f;
};

}  // namespace vorlane::test::soak
