/*
 * Runs a patch inside its own host for a live driver. Inputs and outputs are looked up by pin name
 * during setup and kept as instance and index, so the audio thread does no name lookup. Each block
 * then takes posted MIDI, runs the engine and refreshes the output sums, except while the modules
 * behind them sleep and the sums already hold.
 */
#include "host/live/live_patch.h"

#include <span>

#include "host/patch/patch_build.h"
#include "host/text/host_error.h"

namespace vorlane::host {

// block_size_ is read from the new host, which relies on host_ being declared before it. If
// building throws, the destructor body does not run and host_ is simply freed.
LivePatch::LivePatch(const Patch& patch, HostOptions options)
    : host_(std::make_unique<Host>(std::move(options))), block_size_(host_->engine().blockSize()) {
    buildPatch(patch, *host_);
}

// Stops the engine while the host and everything in it still exist; the members are freed after
// this.
LivePatch::~LivePatch() { host_->engine().stop(); }

void LivePatch::addMidiInput(const std::string& pin) {
    const PinRef midi = host_->pin(pin);
    if (midi.info->kind != PinKind::kMidi || midi.info->direction != Direction::kIn)
        throw HostError("pin \"" + pin + "\" is not a MIDI input");
    midi_in_.emplace_back(midi.instance, midi.index);
}

// The output is stored only once every pin has passed, so a throw leaves the earlier outputs and
// their indexes as they were.
std::size_t LivePatch::addOutput(const std::vector<std::string>& pins) {
    if (pins.empty()) throw HostError("an output needs at least one pin");
    Output output;
    for (const std::string& reference : pins) {
        const PinRef pin = host_->pin(reference);
        if (pin.info->kind != PinKind::kAudio || pin.info->direction != Direction::kOut)
            throw HostError("pin \"" + reference + "\" is not an audio output");
        output.pins.emplace_back(pin.instance, pin.index);
    }
    // Sized for the longest run once, so that run never has to resize it.
    output.samples.assign(static_cast<std::size_t>(block_size_), 0.0f);
    outputs_.push_back(std::move(output));
    return outputs_.size() - 1;
}

void LivePatch::start(std::size_t midi_room) {
    // Room is reserved for the instances and wires present now, so the patch must be complete by
    // this call.
    reserveMidiRoom(host_->engine(), midi_room);
    host_->start();
}

void LivePatch::postMidi(const uint8_t* bytes, uint32_t size, int64_t frame) {
    for (const auto& [instance, pin] : midi_in_) {
        PinEvent message;
        // Events carry absolute clock times: at clock 48000, frame 10 gives 48010. The clock is
        // read at the call, so a driver that splits a cycle into blocks must count `frame` from
        // the block about to run.
        message.clock = host_->engine().clock() + frame;
        message.pin = pin;
        message.value.bytes.assign(std::span(bytes, size));
        instance->post(std::move(message));
    }
}

void LivePatch::postMidi(const ByteList& bytes, int64_t frame) {
    for (const auto& [instance, pin] : midi_in_) {
        PinEvent message;
        message.clock = host_->engine().clock() + frame;
        message.pin = pin;
        message.value.bytes = bytes;  // shares a long message's buffer: no allocation
        instance->post(std::move(message));
    }
}

void LivePatch::run(uint32_t count) {
    // Both readings must precede the engine's run. Sleep alone is not enough, since a module could
    // wake and fall asleep again within the block; the call count shows that.
    const bool asleep_before = outputsAsleep();
    const int64_t calls_before = outputCalls();
    host_->engine().run(count);
    // Output modules asleep before and after the block and not called in it slept through it
    // and hold one value to their buffers' ends (Instance::holdOutputs): summed once over a
    // whole block, the sums stand until one of them runs again. (The host's own modules never
    // sleep, so outputs of theirs are summed every block.)
    const bool quiet = asleep_before && outputsAsleep() && outputCalls() == calls_before;
    if (!quiet) ++loud_blocks_;
    if (quiet) {
        if (sums_held_) return;
        // Sums the full block even when `count` is shorter, because later quiet runs return early
        // and may be longer: with a block of 64, a quiet run of 16 fills all 64 samples, and a
        // following quiet run of 48 reads valid ones.
        for (Output& output : outputs_) sumPins(output.pins, output.samples.data(), static_cast<uint32_t>(block_size_));
        sums_held_ = true;
        return;
    }
    // This block overwrites only the first `count` samples, so the next quiet block must sum
    // again.
    sums_held_ = false;
    for (Output& output : outputs_) sumPins(output.pins, output.samples.data(), count);
}

bool LivePatch::outputsAsleep() const {
    for (const Output& output : outputs_)
        for (const auto& [instance, pin] : output.pins)
            if (!instance->sleeping()) return false;
    return true;
}

int64_t LivePatch::outputCalls() const {
    // A module with two summed pins is counted twice, which does no harm: run only compares two
    // totals over the same pins.
    int64_t calls = 0;
    for (const Output& output : outputs_)
        for (const auto& [instance, pin] : output.pins) calls += instance->processCalls();
    return calls;
}

}  // namespace vorlane::host
