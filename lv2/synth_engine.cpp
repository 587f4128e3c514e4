/*
 * Builds a live patch for one sound, ties its control ports to pins, and then feeds it control
 * changes and runs it in blocks. The constructor does the building and checking and may throw; the
 * arrays port_data_ and port_seen_ run parallel to controls_, by the same index. Control changes
 * are posted at the engine's present clock, so updateControls belongs before the run they should
 * affect.
 */
#include "lv2/synth_engine.h"

#include <algorithm>
#include <cstring>
#include <limits>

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
    host::Patch patch = patchWithSound(synth, sound);
    patch.events.clear();  // the instrument plays what the host sends, nothing of its own
    live_ = std::make_unique<host::LivePatch>(patch, options);
    host::Host& host = live_->host();
    // Only sound 0 leaves the loader with the patch's own wave, which checkSynthPatch insists on.
    // That call also writes each choice's range into `synth`, and the loop below reads it, so an
    // engine for sound 0 must be built before one for another sound.
    if (sound == 0) checkSynthPatch(synth, host);
    checkWaveSets(host);
    for (const std::string& input : synth.midi_in) live_->addMidiInput(input);
    live_->addOutput(synth.left);
    live_->addOutput(synth.right);
    for (std::size_t i = 0; i < synth.controls.size(); ++i) {
        const SynthControl& control = synth.controls[i];
        std::vector<ControlPort::Target> targets;
        for (const std::string& reference : control.pins)
            for (const host::PinRef& pin : host.pins(reference)) targets.emplace_back(pin.instance, pin.index);
        // A level at its minimum is silence.
        std::optional<ControlPort::PinRange> pin_range;
        if (control.unit == PortUnit::kDecibel)
            pin_range = ControlPort::PinRange{0.0, factorOfDecibels(static_cast<double>(control.maximum))};
        controls_.emplace_back(std::move(targets), control.unit, control.unit == PortUnit::kNone, control.minimum,
                               control.maximum, control.default_value, pin_range);
        controls_.back().connect(i < controls.size() ? controls[i] : nullptr);
    }
    port_data_.assign(controls_.size(), nullptr);
    for (std::size_t i = 0; i < controls_.size() && i < controls.size(); ++i) port_data_[i] = controls[i];
    // NaN compares unequal to everything: every control is looked at in the first run.
    port_seen_.assign(controls_.size(), std::numeric_limits<float>::quiet_NaN());
}

void SynthEngine::updateControls() {
    const int64_t clock = live_->host().engine().clock();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (port_data_[i] == nullptr) continue;
        const float now = *port_data_[i];
        if (now == port_seen_[i]) continue;
        port_seen_[i] = now;
        controls_[i].update(clock);
    }
}

// `samples` may exceed the block size: with blocks of 512, 1200 samples run as 512, 512 and 176.
// The outputs are copied after each block, before the next one runs.
void SynthEngine::run(uint32_t samples, float* left, float* right) {
    const auto block = static_cast<uint32_t>(live_->blockSize());
    for (uint32_t done = 0; done < samples;) {
        const uint32_t count = std::min(block, samples - done);
        live_->run(count);
        std::memcpy(left + done, live_->output(0), count * sizeof(float));
        std::memcpy(right + done, live_->output(1), count * sizeof(float));
        done += count;
    }
}

}  // namespace vorlane::lv2
