/*
 * Folds each MIDI message into the table of its channel, keeping where things stand instead of the
 * events, so that replay() can bring a new engine to the same point.
 */
#include "lv2/midi_state.h"

namespace vorlane::lv2 {

void MidiState::note(const uint8_t* bytes, uint32_t size) {
    if (size < 2 || bytes[0] < 0x80 || bytes[0] >= 0xF0) return;
    Channel& state = channels_[bytes[0] & 0x0F];
    const int type = bytes[0] & 0xF0;
    const uint8_t first = bytes[1] & 0x7F;
    const uint8_t second = size > 2 ? bytes[2] & 0x7F : 0;
    // Index 2 is controller 64, as it stood before this message; -1, never sent, counts as up.
    const bool pedal_down = state.controllers[2] >= 64;
    const auto release = [&](uint8_t key) {
        if (pedal_down && state.velocity[key] != 0) state.pedalled[key] = state.velocity[key];
        state.velocity[key] = 0;
    };
    switch (type) {
        case 0x80: release(first); break;
        case 0x90:  // velocity 0 is a note-off
            if (second == 0) {
                release(first);
            } else {
                state.velocity[first] = second;
                // Struck again, the note is held by its key, so replay() must send it only once.
                state.pedalled[first] = 0;
            }
            break;
        // The low seven bits come first: 0x00, 0x40 gives 64 << 7 = 8192, the rest position.
        case 0xE0: state.bend = first | (second << 7); break;
        case 0xB0:
            if (first == 123) {  // All Notes Off
                state.velocity.fill(0);
                state.pedalled.fill(0);
            }
            if ((first == 64 && second < 64) || first == 121) state.pedalled.fill(0);  // the pedal up
            if (first == 121) {                                                        // Reset All Controllers
                state.controllers.fill(-1);
                state.bend = kBendRest;
            }
            // 121 is not in this list, so the -1 set by a reset stays.
            for (std::size_t c = 0; c < kControllers.size(); ++c)
                if (kControllers[c] == first) state.controllers[c] = second;
            break;
        default: break;
    }
}

}  // namespace vorlane::lv2
