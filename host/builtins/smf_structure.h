#pragma once
// A strict walk over the chunks and events of a Standard MIDI File, before libsmf reads it:
// libsmf stops the whole program (a failed assertion) on some malformed files, such as a
// track that ends inside an event or a data byte of 128 or more, so every length, every data
// byte and every track's End Of Track is checked here first.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::host {

// Why `file` is not a Standard MIDI File the host plays (empty when it is one): a header
// "MThd" of exactly 6 bytes, then as many "MTrk" chunks as the header counts (other chunks
// are skipped), each a list of events that ends with End Of Track and lasts at most 2^31 - 1
// ticks. Events are channel messages (running status allowed after a channel message, not
// after a meta event or a system exclusive message), meta events (a tempo of 3 bytes, a time
// signature of 4, none longer than 127 bytes: their length is one byte) and system exclusive
// messages that start with 0xF0; the 0xF7 escape and other system messages are refused.
std::string smfStructureProblem(const std::vector<uint8_t>& file);

}  // namespace vorlane::host
