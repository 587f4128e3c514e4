#pragma once
// MIDI messages as the host carries them: the bytes of one message, status byte first.
#include <cstdint>
#include <span>
#include <string>

namespace vorlane::host {

// Why `bytes` is not one MIDI message a patch may give (1 to 3 bytes, the first a status
// byte 128..255); empty when it is one.
std::string midiMessageProblem(std::span<const uint8_t> bytes);

// Status 0x80..0xEF: a message addressed to one of the 16 channels.
inline bool isChannelMessage(uint8_t status) { return status >= 0x80 && status < 0xF0; }

}  // namespace vorlane::host
