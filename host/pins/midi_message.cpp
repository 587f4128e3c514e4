/*
 * Decides whether a run of bytes is exactly one MIDI message, by two routes that have to agree:
 * one words the first fault it meets, the other gives a plain bool and allocates nothing. Both
 * branch on the first byte and search the data part with the same helper, so a rule changed in one
 * must be changed in the other.
 */
#include "host/pins/midi_message.h"

#include <algorithm>

namespace vorlane::host {

namespace {

// Index of the first byte with its top bit set, or data.size() when there is none; callers compare
// the result with the size.
std::size_t firstHighDataByte(std::span<const uint8_t> data) {
    return static_cast<std::size_t>(std::find_if(data.begin(), data.end(), [](uint8_t b) { return b >= 0x80; }) -
                                    data.begin());
}

}  // namespace

std::string midiMessageProblem(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return "a MIDI message is 1 to 3 bytes, not 0 (e.g. [144, 60, 100])";
    if (bytes.front() < 0x80)
        return "a MIDI message starts with a status byte (128..255), not " + std::to_string(bytes.front());
    if (bytes.front() == kSysexStart) {
        if (bytes.size() > kMaxSysexBytes)
            return "a system-exclusive message of " + std::to_string(bytes.size()) + " bytes; at most " +
                   std::to_string(kMaxSysexBytes) + " are carried";
        if (bytes.size() < 2 || bytes.back() != kSysexEnd) return "a system-exclusive message (240 …) ends with 247";
        const auto inner = bytes.subspan(1, bytes.size() - 2);
        // The + 2 counts from 1 and includes the status byte: in 240, 5, 200, 247 the 200 has at =
        // 1 and is reported as byte 3.
        if (const std::size_t at = firstHighDataByte(inner); at < inner.size())
            return "byte " + std::to_string(at + 2) + " of a system-exclusive message is " + std::to_string(inner[at]) +
                   "; its data bytes are 0..127";
        return {};
    }
    if (bytes.size() > 3)
        return "a MIDI message is 1 to 3 bytes, not " + std::to_string(bytes.size()) +
               " (e.g. [144, 60, 100]), or system exclusive: 240, data bytes, 247";
    const auto data = bytes.subspan(1);
    if (const std::size_t at = firstHighDataByte(data); at < data.size())
        return "byte " + std::to_string(at + 2) + " is " + std::to_string(data[at]) +
               ": after the status byte come data bytes (0..127)";
    return {};
}

bool isMidiMessage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.front() < 0x80) return false;
    // The size test must stay first: for a lone 240, size() - 2 would wrap round.
    if (bytes.front() == kSysexStart)
        return bytes.size() >= 2 && bytes.size() <= kMaxSysexBytes && bytes.back() == kSysexEnd &&
               firstHighDataByte(bytes.subspan(1, bytes.size() - 2)) == bytes.size() - 2;
    return bytes.size() <= 3 && firstHighDataByte(bytes.subspan(1)) == bytes.size() - 1;
}

}  // namespace vorlane::host
