#include "lv2/synth_plugin.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/text/host_error.h"

namespace vorlane::lv2 {

namespace {

const LV2_URID_Map& needMap(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    if (map == nullptr) throw host::HostError("the host offers no URID map");
    return *map;
}

}  // namespace

SynthPlugin::SynthPlugin(double sample_rate, std::filesystem::path bundle, int max_block,
                         const LV2_Feature* const* features)
    : settings_{std::move(bundle), sample_rate, max_block},
      log_(kSynthKey, features),
      midi_event_(needMap(features).map(needMap(features).handle, LV2_MIDI__MidiEvent)),
      schedule_(static_cast<const LV2_Worker_Schedule*>(findFeature(features, LV2_WORKER__schedule))),
      synth_(readSynthPatch(settings_.bundle / kSynthPatch)),
      failure_(kSynthKey),
      notify_(needMap(features), sample_rate, std::filesystem::path(kSynthPatch).stem().string()) {
    fade_length_ = static_cast<uint32_t>(std::max(1.0, std::round(kSoundFadeSeconds * sample_rate)));
    fade_left_.assign(static_cast<std::size_t>(max_block), 0.0f);
    fade_right_.assign(static_cast<std::size_t>(max_block), 0.0f);
    control_ports_.assign(synth_.controls.size(), nullptr);
    current_ = new SynthEngine(synth_, 0, settings_, control_ports_);
}

SynthPlugin::~SynthPlugin() {
    delete current_;
    delete fading_;
    delete waiting_;
    delete retired_;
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
    if (!synth_.sounds.empty() && port == soundPort()) {
        sound_port_ = static_cast<const float*>(data);
        return;
    }
    const std::size_t control = port - kSynthFirstControl;
    if (port < kSynthFirstControl || control >= control_ports_.size()) return;
    control_ports_[control] = static_cast<const float*>(data);
    for (SynthEngine* engine : {current_, waiting_, fading_})
        if (engine != nullptr) engine->connectControl(control, control_ports_[control]);
}

int SynthPlugin::soundAsked() const {
    if (sound_port_ == nullptr || synth_.sounds.empty() || std::isnan(*sound_port_)) return asked_;
    const float highest = static_cast<float>(synth_.sounds.size() - 1);
    return static_cast<int>(std::round(std::clamp(*sound_port_, 0.0f, highest)));
}

// A fresh engine at the sound the port asks for: on a second activation, or when the sound
// changed without a worker to build it.
void SynthPlugin::activate() {
    const int sound = soundAsked();
    if (current_ == nullptr || current_->started() || current_->sound() != sound) {
        delete current_;
        current_ = nullptr;
        current_ = new SynthEngine(synth_, sound, settings_, control_ports_);
    }
    delete fading_;
    fading_ = nullptr;
    asked_ = sound;
    midi_state_ = MidiState();
    current_->start();
    failure_.clear();
}

void SynthPlugin::requestSound() {
    const int sound = soundAsked();
    if (sound == asked_ || schedule_ == nullptr) return;
    const WorkMessage message{Work::kLoad, sound, nullptr};
    if (schedule_->schedule_work(schedule_->handle, sizeof message, &message) == LV2_WORKER_SUCCESS) asked_ = sound;
}

// The worker's engine takes over at the start of a run, given what the MIDI left standing.
void SynthPlugin::handOver() {
    if (retired_ != nullptr) {
        SynthEngine* engine = retired_;
        retired_ = nullptr;
        sendToWorker(engine);
    }
    if (waiting_ == nullptr || fading_ != nullptr) return;  // a fade runs: the next one after it
    fading_ = current_;
    fade_done_ = 0;
    current_ = waiting_;
    waiting_ = nullptr;
    midi_state_.replay(
        [this](int64_t frame, const std::array<uint8_t, 3>& message) { current_->postMidi(message.data(), 3, frame); });
}

// Both engines run while one hands over; the run is cut where the fade ends.
void SynthPlugin::runEngines(uint32_t samples) {
    for (uint32_t done = 0; done < samples;) {
        uint32_t count = samples - done;
        if (fading_ != nullptr)
            count = std::min({count, static_cast<uint32_t>(fade_left_.size()), fade_length_ - fade_done_});
        current_->run(count, left_port_ + done, right_port_ + done);
        if (fading_ != nullptr) {
            fading_->run(count, fade_left_.data(), fade_right_.data());
            for (uint32_t i = 0; i < count; ++i) {
                const float gain = static_cast<float>(fade_done_ + i) / static_cast<float>(fade_length_);
                left_port_[done + i] = fade_left_[i] * (1.0f - gain) + left_port_[done + i] * gain;
                right_port_[done + i] = fade_right_[i] * (1.0f - gain) + right_port_[done + i] * gain;
            }
            fade_done_ += count;
            if (fade_done_ >= fade_length_) {
                sendToWorker(fading_);
                fading_ = nullptr;
            }
        }
        done += count;
    }
}

// Frees an engine in the worker; the audio thread never frees one.
void SynthPlugin::sendToWorker(SynthEngine* engine) {
    const WorkMessage message{Work::kFree, 0, engine};
    if (schedule_->schedule_work(schedule_->handle, sizeof message, &message) != LV2_WORKER_SUCCESS &&
        retired_ == nullptr)
        retired_ = engine;  // the host's queue is full: sent again at the next run
}

// Each MIDI message of the run reaches the patch's MIDI inputs at its frame.
void SynthPlugin::deliverMidi(uint32_t samples) {
    if (midi_port_ == nullptr || samples == 0) return;
    LV2_ATOM_SEQUENCE_FOREACH(midi_port_, event) {
        if (event->body.type != midi_event_) continue;
        const auto* bytes = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
        const host::ByteList* held = midi_room_.hold(std::span(bytes, event->body.size));
        if (held == nullptr) continue;  // not MIDI, or more long messages at once than there is room for
        midi_state_.note(bytes, event->body.size);
        const int64_t frame = std::clamp<int64_t>(event->time.frames, 0, samples - 1);
        for (SynthEngine* engine : {current_, fading_})
            if (engine != nullptr) engine->postMidi(*held, frame);
    }
}

void SynthPlugin::holdWithinCeiling(uint32_t samples) const {
    // A NaN becomes 0 and the clamp takes the infinities to the ceiling, written without a call
    // or a branch so that a compiler may make vector code of it.
    for (float* out : {left_port_, right_port_})
        for (uint32_t i = 0; i < samples; ++i) {
            const float v = out[i] == out[i] ? out[i] : 0.0f;
            out[i] = std::min(std::max(v, -kCeiling), kCeiling);
        }
}

// Silence where the engine wrote nothing: all of a run without a successful activate or without
// both outputs connected (host faults) or after a failure, and the whole run in which the
// engine threw.
void SynthPlugin::run(uint32_t samples) noexcept {
    host::touchThreadState();
    bool written = false;
    bool constant = false;  // the run's output is one value throughout
    if (current_ != nullptr && current_->started() && left_port_ != nullptr && right_port_ != nullptr &&
        !failure_.failed()) {
        try {
            handOver();
            requestSound();
            for (SynthEngine* engine : {current_, fading_})
                if (engine != nullptr) engine->updateControls();
            deliverMidi(samples);
            // An instrument at rest (its output modules asleep through the run) writes one value:
            // its first sample stands for the run's.
            const SynthEngine* before = fading_ == nullptr ? current_ : nullptr;  // no fade runs
            const int64_t loud_before = current_->loudBlocks();
            runEngines(samples);
            constant = current_ == before && fading_ == nullptr && current_->loudBlocks() == loud_before;
            if (!constant) {
                holdWithinCeiling(samples);
            } else if (samples > 0) {
                const float left = left_port_[0];
                const float right = right_port_[0];
                holdWithinCeiling(1);
                if (left_port_[0] != left || right_port_[0] != right || left != left || right != right) {
                    std::fill(left_port_, left_port_ + samples, left_port_[0]);
                    std::fill(right_port_, right_port_ + samples, right_port_[0]);
                }
            }
            written = true;
        } catch (...) {
            failure_.note();
        }
    }
    if (!written)
        for (float* out : {left_port_, right_port_})
            if (out != nullptr) std::fill(out, out + samples, 0.0f);
    const char* failure = failure_.failed() ? failure_.text() : nullptr;
    if (constant && samples > 0)
        notify_.runConstant(left_port_[0], samples, failure);
    else
        notify_.run(left_port_, samples, failure);
}

LV2_Worker_Status SynthPlugin::work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                                    uint32_t size, const void* data) noexcept {
    if (size != sizeof(WorkMessage)) return LV2_WORKER_ERR_UNKNOWN;
    WorkMessage message{};
    std::memcpy(&message, data, sizeof message);
    if (message.kind == Work::kFree) {
        delete message.engine;
        return LV2_WORKER_SUCCESS;
    }
    if (message.kind != Work::kLoad) return LV2_WORKER_ERR_UNKNOWN;
    const std::string name = synth_.sounds[static_cast<std::size_t>(message.sound)].name;
    try {
        auto engine = std::make_unique<SynthEngine>(synth_, message.sound, settings_, control_ports_);
        engine->start();
        message.engine = engine.get();
        if (respond(handle, sizeof message, &message) != LV2_WORKER_SUCCESS) {
            log_.error("sound \"" + name + "\": the host did not take the loaded sound back");
            return LV2_WORKER_ERR_NO_SPACE;
        }
        static_cast<void>(engine.release());
    } catch (const std::exception& problem) {
        log_.error("sound \"" + name + "\": " + problem.what());
    } catch (...) {
        log_.error("sound \"" + name + "\": cannot be played");
    }
    return LV2_WORKER_SUCCESS;  // refused and told: what plays keeps playing
}

LV2_Worker_Status SynthPlugin::workResponse(uint32_t size, const void* data) noexcept {
    if (size != sizeof(WorkMessage)) return LV2_WORKER_ERR_UNKNOWN;
    WorkMessage message{};
    std::memcpy(&message, data, sizeof message);
    if (message.kind != Work::kLoad || message.engine == nullptr) return LV2_WORKER_ERR_UNKNOWN;
    if (waiting_ != nullptr) sendToWorker(waiting_);
    waiting_ = message.engine;
    return LV2_WORKER_SUCCESS;
}

}  // namespace vorlane::lv2
