/*
 * Checks raw MIDI bytes and picks the list that carries them: the one short list, or the first
 * reserved slot that accepts the copy.
 */
#include "lv2/sysex_room.h"

#include "host/pins/midi_message.h"

namespace vorlane::lv2 {

SysexRoom::SysexRoom() {
    for (host::ByteList& slot : slots_) slot.reserve(host::kMaxSysexBytes);
}

const host::ByteList* SysexRoom::hold(std::span<const uint8_t> bytes) {
    if (!host::isMidiMessage(bytes)) return nullptr;
    if (bytes.size() <= host::ByteList::kInlineBytes) {
        // The next short message overwrites this list, so the caller must copy it first.
        short_.assign(bytes);
        return &short_;
    }
    for (host::ByteList& slot : slots_)
        if (slot.assignWithoutAllocating(bytes)) return &slot;
    return nullptr;
}

}  // namespace vorlane::lv2
