#pragma once
// MIDI note routing through a table of 8 voices: a voice limit, lowest free voice or round
// robin, stealing the oldest or the newest note by arrival rank, a copy mode that repeats note
// messages on channels 1..3, and All Notes Off. Messages leave through a sink called with
// (bytes, size); the router allocates nothing and keeps no pointer to the sink.
//
//   VoiceRouter router;
//   router.reset(send);                            // the first reset sends nothing
//   router.receive(settings, bytes, size, send);   // settings as the pins hold them now
#include <algorithm>
#include <array>
#include <cstdint>

namespace vorlane::dsp {

struct RouterSettings {
    int32_t mode = 0;                 // 0 voice management, 1 copy onto channels 1..3, other: notes blocked
    int32_t voices = 8;               // voices in use; below 0 counts as 0, above 8 as 8
    int32_t rotate = 0;               // 1 round robin, other: lowest free voice
    int32_t steal = 0;                // 1 release the oldest, 2 the newest, other: drop the new note
    int32_t filtered_controller = 0;  // 123 with controller_filter 1: incoming All Notes Off not handled
    int32_t controller_filter = 0;    // 0 always handled, 1 unless filtered_controller is 123, other: never
    int32_t enable = 1;               // 1 routes, other: every message dropped
    int32_t channel = -1;             // -1 every channel, 0..15 that channel only, other: none
};

class VoiceRouter {
public:
    static constexpr int kVoiceCount = 8;
    static constexpr uint8_t kAllNotesOff = 123;

    struct Voice {
        int32_t busy = 0;
        int32_t note = -1;
        int32_t rank = 0;  // arrival rank of the voice's note
    };

    // One incoming message of `size` bytes; sends what it causes.
    template <class Sink>
    void receive(const RouterSettings& settings, const uint8_t* bytes, int size, Sink&& send) {
        // Longer messages (system exclusive) and empty ones carry no note.
        if (settings.enable != 1 || size >= 4 || size <= 0 || bytes == nullptr) return;
        const Message in{bytes[0], size > 1 ? bytes[1] : uint8_t{0}, size > 2 ? bytes[2] : uint8_t{0}, size};
        const int channel = in.status & 0x0F;
        const int type = in.status & 0xF0;
        if (settings.channel != -1 && settings.channel != channel) return;
        const bool note_message = type == 0x80 || type == 0x90;
        const int32_t voices = std::clamp(settings.voices, int32_t{0}, int32_t{kVoiceCount});
        if (note_message && settings.mode == 0) manage(settings, voices, in, send);
        if (note_message && settings.mode == 1) {
            for (int i = 0; i < std::min(voices, int32_t{3}); ++i)
                emit(send, static_cast<uint8_t>(type + i), in.data1, in.data2, in.size);
        }
        if (type >= 0xA0) allNotesOffRule(settings, in, send);
    }

    // Frees every voice; after the first reset, sends All Notes Off on channel 1.
    template <class Sink>
    void reset(Sink&& send) {
        if (initialised_) emit(send, 0xB0, kAllNotesOff, 0, 3);
        voices_.fill(Voice{});
        next_voice_ = 0;
        chosen_voice_ = 0;
        initialised_ = true;
    }

    const std::array<Voice, kVoiceCount>& voices() const { return voices_; }
    int32_t nextVoice() const { return next_voice_; }
    int32_t chosenVoice() const { return chosen_voice_; }

private:
    struct Message {
        uint8_t status, data1, data2;
        int size;
    };

    template <class Sink>
    void emit(Sink& send, uint8_t status, uint8_t data1, uint8_t data2, int size) {
        out_ = {status, data1, data2};
        send(out_.data(), size);
    }

    void freeVoice(int v) {
        voices_[static_cast<std::size_t>(v)].busy = 0;
        voices_[static_cast<std::size_t>(v)].note = -1;
    }

    // The first voice in range holding `note`, or -1.
    int holding(int32_t voices, int note) const {
        for (int v = 0; v < voices; ++v) {
            const Voice& voice = voices_[static_cast<std::size_t>(v)];
            if (voice.busy == 1 && voice.note == note) return v;
        }
        return -1;
    }

    template <class Sink>
    void manage(const RouterSettings& settings, int32_t voices, const Message& in, Sink& send) {
        const auto on = static_cast<uint8_t>(0x90 | (in.status & 0x0F));
        if ((in.status & 0xF0) == 0x80 || in.data2 == 0) {
            // Note-off, or note-on with velocity 0: forwarded as it came, if a voice holds the note.
            const int v = holding(voices, in.data1);
            if (v < 0) return;
            emit(send, in.status, in.data1, in.data2, in.size);
            freeVoice(v);
            return;
        }
        int32_t busy = 0;
        for (int v = 0; v < voices; ++v) busy += voices_[static_cast<std::size_t>(v)].busy;
        const bool full = busy >= voices && voices > 0;
        if (full && (settings.steal == 1 || settings.steal == 2)) {
            for (int v = 0; v < voices; ++v) {
                const Voice& voice = voices_[static_cast<std::size_t>(v)];
                const bool steal = settings.steal == 2 ? voice.rank >= voices : voice.rank == 1;
                if (!steal) continue;
                emit(send, on, static_cast<uint8_t>(voice.note), 0, in.size);
                freeVoice(v);
            }
        }
        if (settings.rotate == 0) next_voice_ = 0;
        if (next_voice_ > voices - 1) next_voice_ = 0;
        int lowest = -1;
        int from_next = -1;
        for (int v = voices - 1; v >= 0; --v) {
            if (voices_[static_cast<std::size_t>(v)].busy != 0) continue;
            lowest = v;
            if (v >= next_voice_) from_next = v;
        }
        if (lowest >= 0) chosen_voice_ = lowest;
        if (from_next >= 0) chosen_voice_ = from_next;
        const bool in_range = chosen_voice_ >= 0 && chosen_voice_ < voices;
        if (!in_range || voices_[static_cast<std::size_t>(chosen_voice_)].busy != 0) return;  // dropped
        emit(send, on, in.data1, in.data2, in.size);
        Voice& chosen = voices_[static_cast<std::size_t>(chosen_voice_)];
        chosen.busy = 1;
        chosen.note = in.data1;
        chosen.rank = busy >= voices ? voices : busy + 1;
        if (busy == voices && voices > 0 && settings.steal == 1)
            for (int v = 0; v < voices; ++v) voices_[static_cast<std::size_t>(v)].rank -= 1;
        if (settings.rotate == 1) next_voice_ = chosen_voice_ + 1;
    }

    template <class Sink>
    void allNotesOffRule(const RouterSettings& settings, const Message& in, Sink& send) {
        if ((in.status & 0xF0) != 0xB0 || in.data1 != kAllNotesOff) return;
        const bool handled = settings.controller_filter == 0 ||
                             (settings.controller_filter == 1 && settings.filtered_controller != kAllNotesOff);
        if (!handled) return;
        emit(send, in.status, kAllNotesOff, 0, in.size);
        // Voices 6 and 7 keep their notes until their own note-offs.
        for (std::size_t v = 0; v < 6; ++v) voices_[v] = Voice{};
        next_voice_ = 0;
        chosen_voice_ = 0;
    }

    std::array<Voice, kVoiceCount> voices_{};
    std::array<uint8_t, 3> out_{};
    int32_t next_voice_ = 0;
    int32_t chosen_voice_ = 0;
    bool initialised_ = false;
};

}  // namespace vorlane::dsp
