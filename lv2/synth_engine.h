#pragma once
// One running copy of the instrument's patch with one sound's wave set, played live
// (host/live/live_patch.h, as Vorlane Patch and `vorlane play` play theirs): built, checked and
// started off the audio thread (instantiate, activate or the LV2 worker), then run by the
// plug-in's run call, which only posts events into reserved queues and runs blocks.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/live/live_patch.h"
#include "lv2/control_port.h"
#include "lv2/midi_state.h"
#include "lv2/synth_patch.h"

namespace vorlane::lv2 {

struct SynthSettings {
    std::filesystem::path bundle;
    double sample_rate = 48000.0;
    int max_block = 8192;
};

class SynthEngine {
public:
    // Builds the patch with sound `sound` and checks it and its wave set; throws HostError with
    // the file at fault. `controls` are the plug-in's control ports (null where unconnected).
    SynthEngine(SynthPatch& synth, int sound, const SynthSettings& settings, const std::vector<const float*>& controls);

    int sound() const { return sound_; }
    // A new engine is handed what the MIDI left standing (midi_state.h) in its first run: room
    // for that besides a run's own MIDI.
    void start() { live_->start(host::kMidiRoom + MidiState::kMostReplayed); }
    bool started() { return live_->host().engine().started(); }
    void connectControl(std::size_t index, const float* data) {
        controls_[index].connect(data);
        port_data_[index] = data;
    }

    // The rest runs on the audio thread and allocates nothing.
    // A MIDI message `frame` samples after the present clock, to every MIDI input of the patch.
    void postMidi(const uint8_t* bytes, uint32_t size, int64_t frame) { live_->postMidi(bytes, size, frame); }
    // The same for a message held in a byte list (lv2/sysex_room.h): a long one is shared.
    void postMidi(const host::ByteList& bytes, int64_t frame) { live_->postMidi(bytes, frame); }
    // Posts each control's value at the present clock when it changed.
    void updateControls();
    // Unchanged over a run: the engine's outputs were one value throughout it.
    int64_t loudBlocks() const { return live_->loudBlocks(); }
    // Runs `samples` samples in blocks, writing the outputs' sums into `left` and `right`.
    void run(uint32_t samples, float* left, float* right);

private:
    int sound_;
    std::unique_ptr<host::LivePatch> live_;
    std::vector<ControlPort> controls_;
    // The ports' values as last seen, side by side, so that a run in which no control moved
    // looks at one small array rather than at every control port.
    std::vector<const float*> port_data_;
    std::vector<float> port_seen_;
};

}  // namespace vorlane::lv2
