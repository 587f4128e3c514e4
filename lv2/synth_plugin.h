#pragma once
// The instrument "Vorlane Synth": the bundled patch (synth_patch.h) running in the project's
// host engine (synth_engine.h), MIDI from the atom input delivered to the patch's MIDI inputs at
// each event's frame, the patch's voices summed into the stereo output, its declared pins as
// control ports.
// Ports: 0 MIDI in (atom sequence), 1 left, 2 right, then the controls in the patch's order,
// then "Sound" (when the patch has sounds), then the notify output to the panel (synth_notify.h).
//
// Choosing a sound (a preset does) builds the patch with that sound's wave in the LV2 worker;
// the engine before keeps playing until the new one is ready and takes over at the start of a
// run, the notes held and the pedal, wheel and bend carried over, with a 10 ms equal-gain
// crossfade (the old engine keeps getting the MIDI while it fades). The old engine is freed in
// the worker. Without a worker, a sound is taken at activate. The output is held within ±kCeiling
// and a sample that is not a number (or infinite) is written as silence.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "lv2/lv2_log.h"
#include "lv2/midi_state.h"
#include "lv2/run_failure.h"
#include "lv2/synth_engine.h"
#include "lv2/synth_notify.h"
#include "lv2/synth_patch.h"
#include "lv2/sysex_room.h"

namespace vorlane::lv2 {

inline constexpr uint32_t kSynthMidiPort = 0;
inline constexpr uint32_t kSynthLeftPort = 1;
inline constexpr uint32_t kSynthRightPort = 2;
inline constexpr uint32_t kSynthFirstControl = 3;
inline constexpr const char* kSoundSymbol = "sound";
// +6 dBFS: no setting makes the output louder.
inline constexpr float kCeiling = 1.9952623f;
// The crossfade from one sound's engine to the next.
inline constexpr double kSoundFadeSeconds = 0.010;

class SynthPlugin {
public:
    // Reads the patch and loads its modules and wave set. Throws HostError when it cannot,
    // naming the file at fault when the wave set is missing or broken, or when the host offers
    // no URID map.
    SynthPlugin(double sample_rate, std::filesystem::path bundle, int max_block, const LV2_Feature* const* features);
    ~SynthPlugin();
    SynthPlugin(const SynthPlugin&) = delete;
    SynthPlugin& operator=(const SynthPlugin&) = delete;

    void connectPort(uint32_t port, void* data);
    void activate();
    // Never throws: what the engine throws stays inside (run_failure.h).
    void run(uint32_t samples) noexcept;

    LV2_Worker_Status work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle, uint32_t size,
                           const void* data) noexcept;
    LV2_Worker_Status workResponse(uint32_t size, const void* data) noexcept;

    uint32_t soundPort() const { return kSynthFirstControl + static_cast<uint32_t>(control_ports_.size()); }
    // The notify output's index: after the controls and the sound.
    uint32_t notifyPort() const { return soundPort() + (synth_.sounds.empty() ? 0 : 1); }

private:
    enum class Work : uint32_t { kLoad = 1, kFree = 2 };
    struct WorkMessage {
        Work kind;
        int sound;
        SynthEngine* engine;
    };

    // The sound the port asks for, held within the list.
    int soundAsked() const;
    void requestSound();
    void handOver();
    void sendToWorker(SynthEngine* engine);
    void deliverMidi(uint32_t samples);
    void runEngines(uint32_t samples);
    void holdWithinCeiling(uint32_t samples) const;

    SynthSettings settings_;
    Lv2Log log_;
    LV2_URID midi_event_;
    SysexRoom midi_room_;
    const LV2_Worker_Schedule* schedule_ = nullptr;
    SynthPatch synth_;

    // Audio thread only (and activate).
    SynthEngine* current_ = nullptr;
    SynthEngine* fading_ = nullptr;  // the engine handing over, fading out
    uint32_t fade_length_ = 1;
    uint32_t fade_done_ = 0;
    std::vector<float> fade_left_;  // the fading engine's output, one engine block
    std::vector<float> fade_right_;
    SynthEngine* waiting_ = nullptr;  // from the worker, taken at the start of the next run
    SynthEngine* retired_ = nullptr;  // to be freed, when the worker's queue was full
    int asked_ = 0;                   // the sound last handed to the worker
    MidiState midi_state_;

    const LV2_Atom_Sequence* midi_port_ = nullptr;
    float* left_port_ = nullptr;
    float* right_port_ = nullptr;
    const float* sound_port_ = nullptr;
    std::vector<const float*> control_ports_;
    RunFailure failure_;
    SynthNotify notify_;
};

}  // namespace vorlane::lv2
