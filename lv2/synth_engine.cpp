#include "lv2/synth_engine.h"

#include <algorithm>

#include "host/patch/patch_build.h"
#include "lv2/wave_set_check.h"

namespace vorlane::lv2 {

SynthEngine::SynthEngine(SynthPatch& synth, int sound, const SynthSettings& settings,
                         const std::vector<const float*>& controls)
    : sound_(sound) {
    host::HostOptions options;
    options.plugin_folder = settings.bundle / kModuleFolder;
    options.sample_rate = settings.sample_rate;
    options.block_size = settings.max_block;
    options.data_root = synth.patch.data_root;
    host_ = std::make_unique<host::Host>(options);
    host::Patch patch = patchWithSound(synth, sound);
    patch.events.clear();  // the instrument plays what the host sends, nothing of its own
    host::buildPatch(patch, *host_);
    if (sound == 0) checkSynthPatch(synth, *host_);
    checkWaveSets(*host_);
    reserveMidiRoom(host_->engine(), kMidiRoom);

    for (const std::string& input : synth.midi_in)
        midi_in_.emplace_back(host_->pin(input).instance, host_->pin(input).index);
    for (const std::string& output : synth.left)
        left_.emplace_back(host_->pin(output).instance, host_->pin(output).index);
    for (const std::string& output : synth.right)
        right_.emplace_back(host_->pin(output).instance, host_->pin(output).index);
    for (std::size_t i = 0; i < synth.controls.size(); ++i) {
        const SynthControl& control = synth.controls[i];
        std::vector<ControlPort::Target> targets;
        for (const std::string& reference : control.pins)
            for (const host::PinRef& pin : host_->pins(reference)) targets.emplace_back(pin.instance, pin.index);
        // A level at its minimum is silence.
        std::optional<ControlPort::PinRange> pin_range;
        if (control.unit == PortUnit::kDecibel)
            pin_range = ControlPort::PinRange{0.0, factorOfDecibels(static_cast<double>(control.maximum))};
        controls_.emplace_back(std::move(targets), control.unit, control.unit == PortUnit::kNone, control.minimum,
                               control.maximum, control.default_value, pin_range);
        controls_.back().connect(i < controls.size() ? controls[i] : nullptr);
    }
}

void SynthEngine::postMidi(const uint8_t* bytes, uint32_t size, int64_t frame) {
    const int64_t clock = host_->engine().clock() + frame;
    for (const auto& [instance, pin] : midi_in_) {
        host::PinEvent message;
        message.clock = clock;
        message.pin = pin;
        message.value.bytes.assign(std::span(bytes, size));
        instance->post(std::move(message));
    }
}

void SynthEngine::updateControls() {
    const int64_t clock = host_->engine().clock();
    for (ControlPort& control : controls_) control.update(clock);
}

void SynthEngine::run(uint32_t samples, float* left, float* right) {
    host::Engine& engine = host_->engine();
    const auto block = static_cast<uint32_t>(engine.blockSize());
    for (uint32_t done = 0; done < samples;) {
        const uint32_t count = std::min(block, samples - done);
        engine.run(count);
        sumPins(left_, left + done, count);
        sumPins(right_, right + done, count);
        done += count;
    }
}

}  // namespace vorlane::lv2
