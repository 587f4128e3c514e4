#include "host/pins/midi_message.h"

namespace vorlane::host {

std::string midiMessageProblem(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > 3)
        return "a MIDI message is 1 to 3 bytes, not " + std::to_string(bytes.size()) + " (e.g. [144, 60, 100])";
    if (bytes.front() < 0x80)
        return "a MIDI message starts with a status byte (128..255), not " + std::to_string(bytes.front());
    return {};
}

}  // namespace vorlane::host
