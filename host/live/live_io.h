#pragma once
// What every live driver of a patch shares (the LV2 plug-ins, `vorlane play`): room for a
// cycle's MIDI in the queues it passes through, and the patch's output pins summed into a
// port buffer.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/engine/engine.h"

namespace vorlane::host {

using PinAt = std::pair<Instance*, int>;  // instance, pin index

// Messages one cycle may carry before the queues on their way have to grow.
inline constexpr std::size_t kMidiRoom = 512;

// Every instance a MIDI message reaches, and every instance its notes reach (the voices'
// gates and pitches), gets room for `room` events, so that queueing them on the audio thread
// allocates nothing. A cycle carrying more still plays every message: the queues grow then.
void reserveMidiRoom(const Engine& engine, std::size_t room);

// Touches the host library's thread-local state of the audio-thread watch. A library loaded
// with dlopen gets its thread-local block on a thread's first touch, and glibc allocates it
// then: a plug-in calls this at the top of every run, so that this happens in the first run on
// a thread, not in the first run that plays a patch (a handover).
void touchThreadState();

// `out` = the sum of the pins' last blocks, in the order given (at least one pin).
void sumPins(const std::vector<PinAt>& pins, float* out, uint32_t count);

}  // namespace vorlane::host
