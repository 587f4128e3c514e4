#pragma once
// MIDI messages as the host carries them: the bytes of one message, status byte first.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vorlane::host {

// The longest system-exclusive message the host carries, F0 and F7 included: room for any
// instrument's patch dump, and a bound on what one event may hold.
inline constexpr std::size_t kMaxSysexBytes = 65536;

// Why `bytes` is not one MIDI message: a channel or system message of 1 to 3 bytes, a status
// byte (128..255) first and data bytes (0..127) after it, or a system-exclusive message, 240,
// data bytes, 247, at most kMaxSysexBytes long. Empty when it is one.
std::string midiMessageProblem(std::span<const uint8_t> bytes);

// midiMessageProblem(bytes).empty(), without making a text: for the audio thread.
bool isMidiMessage(std::span<const uint8_t> bytes);

// Status 0x80..0xEF: a message addressed to one of the 16 channels.
inline bool isChannelMessage(uint8_t status) { return status >= 0x80 && status < 0xF0; }

inline constexpr uint8_t kSysexStart = 0xF0;
inline constexpr uint8_t kSysexEnd = 0xF7;

}  // namespace vorlane::host
