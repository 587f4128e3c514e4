#pragma once
// What a MIDI stream has left standing: the notes held (by their keys or by the sustain pedal)
// and the last pitch bend, mod wheel, expression and sustain pedal of each channel. A new engine that takes over from another is
// given these, so that it plays on as the old one would. Fixed size: noting and replaying
// allocate nothing.
#include <array>
#include <cstdint>

namespace vorlane::lv2 {

class MidiState {
public:
    // The most messages a replay sends: every controller and every note of every channel, a
    // pedalled note twice.
    static constexpr std::size_t kMostReplayed = 16 * (1 + 3 + 2 * 128);

    // Notes a message of 1 to 3 bytes.
    void note(const uint8_t* bytes, uint32_t size);
    // Calls `send(frame, message)` (three bytes, frame 0 or 1) for each controller that has left its rest and each note held.
    template <typename Send>
    void replay(Send send) const {
        for (uint8_t channel = 0; channel < kChannels; ++channel) {
            const Channel& state = channels_[channel];
            if (state.bend != kBendRest) send(0, bytes(0xE0 | channel, state.bend & 0x7F, state.bend >> 7));
            for (std::size_t c = 0; c < kControllers.size(); ++c)
                if (state.controllers[c] >= 0)
                    send(0, bytes(0xB0 | channel, kControllers[c], static_cast<uint8_t>(state.controllers[c])));
            for (uint8_t key = 0; key < kKeys; ++key) {
                if (state.velocity[key] != 0) send(0, bytes(0x90 | channel, key, state.velocity[key]));
                if (state.pedalled[key] != 0) {  // played and let go: the pedal (sent above) holds it
                    send(0, bytes(0x90 | channel, key, state.pedalled[key]));
                    send(1, bytes(0x80 | channel, key, 0));  // a sample later: the gate rises first
                }
            }
        }
    }

private:
    static constexpr uint8_t kChannels = 16;
    static constexpr uint8_t kKeys = 128;
    static constexpr int kBendRest = 8192;
    static constexpr std::array<uint8_t, 3> kControllers{1, 11, 64};  // wheel, expression, pedal
    static_assert(kMostReplayed == kChannels * (1 + kControllers.size() + 2 * kKeys));
    struct Channel {
        std::array<uint8_t, kKeys> velocity{};           // 0: not held
        std::array<uint8_t, kKeys> pedalled{};           // let go while the pedal is down: its velocity
        std::array<int16_t, 3> controllers{-1, -1, -1};  // -1: never sent
        int bend = kBendRest;
    };
    static std::array<uint8_t, 3> bytes(int status, int first, int second) {
        return {static_cast<uint8_t>(status), static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
    }

    std::array<Channel, kChannels> channels_{};
};

}  // namespace vorlane::lv2
