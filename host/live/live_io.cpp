/*
 * Prepares an engine's event queues for live MIDI before the audio runs, and mixes output pins
 * into one buffer during it. The reservation walks instances and wires once, in three steps that
 * build on each other.
 */
#include "host/live/live_io.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "host/engine/audio_thread_watch.h"
#include "host/engine/voice_section.h"

namespace vorlane::host {

void reserveMidiRoom(const Engine& engine, std::size_t room) {
    // Starts with the instances that have a MIDI input pin, then adds the voice notes whose
    // section is among them.
    std::set<const Instance*> takers;
    for (const auto& instance : engine.instances()) {
        const auto& pins = instance->info().pins;
        if (std::any_of(pins.begin(), pins.end(), [](const PinInfo& pin) {
                return pin.kind == PinKind::kMidi && pin.direction == Direction::kIn;
            }))
            takers.insert(instance.get());
    }
    // A voice section's notes follow its MIDI input.
    for (const auto& instance : engine.instances())
        if (takers.contains(instance->section()) && dynamic_cast<const VoiceNote*>(instance.get()) != nullptr)
            takers.insert(instance.get());
    // A separate set keeps this to one wire beyond the takers: with A to B to C and only A a
    // taker, B gets room and C does not, whatever the order of the wires.
    std::set<const Instance*> reached = takers;
    for (const Wire& wire : engine.wires())
        if (takers.contains(wire.from)) reached.insert(wire.to);
    for (const auto& instance : engine.instances())
        if (reached.contains(instance.get())) instance->reserveEvents(room);
}

void touchThreadState() {
    // The volatile keeps the compiler from dropping a read whose value is unused.
    const volatile int armed = audio_thread::t_state.armed;
    static_cast<void>(armed);
}

void sumPins(const std::vector<PinAt>& pins, float* out, uint32_t count) {
    // Copying the first pin overwrites the previous block, so `out` needs no clearing.
    std::memcpy(out, pins.front().first->audioBuffer(pins.front().second), count * sizeof(float));
    for (std::size_t p = 1; p < pins.size(); ++p) {
        const float* voice = pins[p].first->audioBuffer(pins[p].second);
        for (uint32_t i = 0; i < count; ++i) out[i] += voice[i];
    }
}

}  // namespace vorlane::host
