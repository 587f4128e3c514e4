#include "lv2/synth_plugin.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <algorithm>
#include <cstring>

#include "host/patch/patch_build.h"
#include "lv2/wave_set_check.h"

namespace vorlane::lv2 {

SynthPlugin::SynthPlugin(double sample_rate, std::filesystem::path bundle, int max_block, const LV2_URID_Map& map)
    : sample_rate_(sample_rate),
      bundle_(std::move(bundle)),
      max_block_(max_block),
      midi_event_(map.map(map.handle, LV2_MIDI__MidiEvent)),
      synth_(readSynthPatch(bundle_ / kSynthPatch)),
      failure_(kSynthKey),
      notify_(map, sample_rate, std::filesystem::path(kSynthPatch).stem().string()) {
    synth_.patch.events.clear();  // the bundled patch plays what the host sends, nothing of its own
    control_ports_.assign(synth_.controls.size(), nullptr);
    build();
}

// A fresh engine with the patch built anew: at construction and on a second activation.
void SynthPlugin::build() {
    controls_.clear();
    left_.clear();
    right_.clear();
    host_.reset();

    host::HostOptions options;
    options.plugin_folder = bundle_ / kModuleFolder;
    options.sample_rate = sample_rate_;
    options.block_size = max_block_;
    options.data_root = synth_.patch.data_root;
    host_ = std::make_unique<host::Host>(options);
    host::buildPatch(synth_.patch, *host_);
    checkSynthPatch(synth_, *host_);
    checkWaveSets(*host_);
    host::reserveMidiRoom(host_->engine(), host::kMidiRoom);

    const host::PinRef midi = host_->pin(synth_.midi_in);
    midi_in_ = {midi.instance, midi.index};
    for (const std::string& output : synth_.left)
        left_.emplace_back(host_->pin(output).instance, host_->pin(output).index);
    for (const std::string& output : synth_.right)
        right_.emplace_back(host_->pin(output).instance, host_->pin(output).index);
    for (std::size_t i = 0; i < synth_.controls.size(); ++i) {
        const SynthControl& control = synth_.controls[i];
        std::vector<ControlPort::Target> targets;
        for (const std::string& reference : control.pins) {
            for (const host::PinRef& pin : host_->pins(reference)) targets.emplace_back(pin.instance, pin.index);
        }
        controls_.emplace_back(std::move(targets), control.unit, control.unit == PortUnit::kNone, control.minimum,
                               control.maximum, control.default_value);
        controls_.back().connect(control_ports_[i]);
    }
}

void SynthPlugin::connectPort(uint32_t port, void* data) {
    switch (port) {
        case kSynthMidiPort: midi_port_ = static_cast<const LV2_Atom_Sequence*>(data); return;
        case kSynthLeftPort: left_port_ = static_cast<float*>(data); return;
        case kSynthRightPort: right_port_ = static_cast<float*>(data); return;
        default: break;
    }
    if (port == notifyPort()) {
        notify_.connect(data);
        return;
    }
    const std::size_t control = port - kSynthFirstControl;
    if (port < kSynthFirstControl || control >= control_ports_.size()) return;
    control_ports_[control] = static_cast<const float*>(data);
    controls_[control].connect(control_ports_[control]);
}

void SynthPlugin::activate() {
    if (host_ == nullptr || host_->engine().started()) build();
    host_->start();
    failure_.clear();
}

// Each MIDI message of the run reaches the patch's MIDI input at its frame.
void SynthPlugin::deliverMidi(uint32_t samples) {
    if (midi_port_ == nullptr || samples == 0) return;
    const int64_t clock = host_->engine().clock();
    LV2_ATOM_SEQUENCE_FOREACH(midi_port_, event) {
        if (event->body.type != midi_event_) continue;
        const auto* bytes = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
        const host::ByteList* held = midi_room_.hold(std::span(bytes, event->body.size));
        if (held == nullptr) continue;  // not MIDI, or more long messages at once than there is room for
        host::PinEvent message;
        message.clock = clock + std::clamp<int64_t>(event->time.frames, 0, samples - 1);
        message.pin = midi_in_.second;
        message.value.bytes = *held;
        midi_in_.first->post(std::move(message));
    }
}

// Silence where the engine wrote nothing: all of a run without a successful activate or without
// both outputs connected (host faults) or after a failure, and the rest of the run in which the
// engine threw.
void SynthPlugin::run(uint32_t samples) noexcept {
    uint32_t done = 0;
    if (host_ != nullptr && host_->engine().started() && left_port_ != nullptr && right_port_ != nullptr &&
        !failure_.failed()) {
        try {
            runEngine(samples, done);
        } catch (...) {
            failure_.note();
        }
    }
    for (float* out : {left_port_, right_port_})
        if (out != nullptr) std::fill(out + done, out + samples, 0.0f);
    notify_.run(left_port_, samples, failure_.failed() ? failure_.text() : nullptr);
}

void SynthPlugin::runEngine(uint32_t samples, uint32_t& done) {
    host::Engine& engine = host_->engine();
    for (ControlPort& control : controls_) control.update(engine.clock());
    deliverMidi(samples);
    const auto block = static_cast<uint32_t>(engine.blockSize());
    while (done < samples) {
        const uint32_t count = std::min(block, samples - done);
        engine.run(count);
        host::sumPins(left_, left_port_ + done, count);
        host::sumPins(right_, right_port_ + done, count);
        done += count;
    }
}

}  // namespace vorlane::lv2
