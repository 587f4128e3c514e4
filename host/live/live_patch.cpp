#include "host/live/live_patch.h"

#include <span>

#include "host/patch/patch_build.h"
#include "host/text/host_error.h"

namespace vorlane::host {

LivePatch::LivePatch(const Patch& patch, HostOptions options)
    : host_(std::make_unique<Host>(std::move(options))), block_size_(host_->engine().blockSize()) {
    buildPatch(patch, *host_);
}

LivePatch::~LivePatch() { host_->engine().stop(); }

void LivePatch::addMidiInput(const std::string& pin) {
    const PinRef midi = host_->pin(pin);
    if (midi.info->kind != PinKind::kMidi || midi.info->direction != Direction::kIn)
        throw HostError("pin \"" + pin + "\" is not a MIDI input");
    midi_in_.emplace_back(midi.instance, midi.index);
}

std::size_t LivePatch::addOutput(const std::vector<std::string>& pins) {
    if (pins.empty()) throw HostError("an output needs at least one pin");
    Output output;
    for (const std::string& reference : pins) {
        const PinRef pin = host_->pin(reference);
        if (pin.info->kind != PinKind::kAudio || pin.info->direction != Direction::kOut)
            throw HostError("pin \"" + reference + "\" is not an audio output");
        output.pins.emplace_back(pin.instance, pin.index);
    }
    output.samples.assign(static_cast<std::size_t>(block_size_), 0.0f);
    outputs_.push_back(std::move(output));
    return outputs_.size() - 1;
}

void LivePatch::start(std::size_t midi_room) {
    reserveMidiRoom(host_->engine(), midi_room);
    host_->start();
}

void LivePatch::postMidi(const uint8_t* bytes, uint32_t size, int64_t frame) {
    for (const auto& [instance, pin] : midi_in_) {
        PinEvent message;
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
    host_->engine().run(count);
    for (Output& output : outputs_) sumPins(output.pins, output.samples.data(), count);
}

bool LivePatch::outputsAsleep() const {
    for (const Output& output : outputs_)
        for (const auto& [instance, pin] : output.pins)
            if (!instance->sleeping()) return false;
    return true;
}

}  // namespace vorlane::host
