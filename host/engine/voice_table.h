#pragma once
// Which voice plays which note: the one rule the built-in `midi-voice` and the voice sections
// share. A note-on takes the lowest free voice (none free: the note is dropped); its note-off
// (or a note-on of velocity 0) frees the voice that holds that note on that channel; All Notes
// Off (controller 123) frees every voice. Pitch and velocity stay at a voice's last note after
// its release, so that an envelope's release sounds at the right pitch.
#include <array>
#include <cstdint>
#include <span>

#include "host/pins/midi_message.h"

namespace vorlane::host {

inline constexpr int kMaxVoices = 64;

struct VoiceSlot {
    bool busy = false;
    int channel = 0;
    int note = 69;  // the last note, kept after release
    int velocity = 0;

    // 1 V per octave at 0.1 per volt, note 69 = 5 V = 0.5.
    float pitch() const { return static_cast<float>(0.5 + static_cast<double>(note - 69) / 120.0); }
    float gate() const { return busy ? 1.0f : 0.0f; }
    float level() const { return static_cast<float>(velocity / 127.0); }
};

// What one message did to the table.
struct VoiceChange {
    enum Kind { kNone, kStarted, kFreed, kAllFreed } kind = kNone;
    int voice = -1;  // kStarted, kFreed
};

class VoiceTable {
public:
    explicit VoiceTable(int count) : count_(count < 1 ? 1 : (count > kMaxVoices ? kMaxVoices : count)) {}

    int count() const { return count_; }
    const VoiceSlot& operator[](int voice) const { return slots_[static_cast<std::size_t>(voice)]; }

    // `wanted_channel`: -1 every channel, 0..15 one.
    VoiceChange receive(std::span<const uint8_t> bytes, int wanted_channel) {
        if (bytes.size() < 3 || !isChannelMessage(bytes[0])) return {};
        const int type = bytes[0] & 0xF0;
        const int channel = bytes[0] & 0x0F;
        if (wanted_channel != -1 && wanted_channel != channel) return {};
        if (bytes[1] >= 0x80 || bytes[2] >= 0x80) return {};  // not a whole message
        const int data1 = bytes[1];
        const int data2 = bytes[2];
        if (type == 0x90 && data2 > 0) {
            for (int v = 0; v < count_; ++v) {
                VoiceSlot& slot = slots_[static_cast<std::size_t>(v)];
                if (slot.busy) continue;
                slot = {true, channel, data1, data2};
                return {VoiceChange::kStarted, v};
            }
        } else if (type == 0x80 || type == 0x90) {
            for (int v = 0; v < count_; ++v) {
                VoiceSlot& slot = slots_[static_cast<std::size_t>(v)];
                if (!slot.busy || slot.note != data1 || slot.channel != channel) continue;
                slot.busy = false;
                return {VoiceChange::kFreed, v};
            }
        } else if (type == 0xB0 && data1 == 123) {
            for (int v = 0; v < count_; ++v) slots_[static_cast<std::size_t>(v)].busy = false;
            return {VoiceChange::kAllFreed, -1};
        }
        return {};
    }

private:
    int count_;
    std::array<VoiceSlot, kMaxVoices> slots_{};
};

}  // namespace vorlane::host
