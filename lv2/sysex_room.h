#pragma once
// MIDI from an LV2 host in `run`, system exclusive included, without allocating: a short message
// lives inside its byte list; a long one is copied into one of a few buffers reserved when the
// plug-in is made, which the events carrying it share until they have been delivered.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/pins/byte_list.h"

namespace vorlane::lv2 {

class SysexRoom {
public:
    // Long messages (over 16 bytes) that may be on their way at once: in one run, and the runs
    // before it whose events still wait.
    static constexpr std::size_t kSlots = 8;

    SysexRoom();
    // The message as a byte list to copy into an event (the copy allocates nothing); null when
    // the bytes are no MIDI message, or are longer than 16 bytes while every buffer is still held
    // by an event not yet delivered (the message is dropped then).
    const host::ByteList* hold(std::span<const uint8_t> bytes);

private:
    host::ByteList short_;
    std::array<host::ByteList, kSlots> slots_;
};

}  // namespace vorlane::lv2
