#pragma once
// The instrument "Vorlane Synth": the bundled patch (synth_patch.h) running in the project's
// host engine, MIDI from the atom input delivered to the patch's MIDI input at each event's
// frame, the patch's voices summed into the stereo output, its declared pins as control ports.
// Ports: 0 MIDI in (atom sequence), 1 left, 2 right, then the controls in the patch's order,
// then the notify output to the panel (synth_notify.h).
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "host/api/host.h"
#include "host/live/live_io.h"
#include "lv2/control_port.h"
#include "lv2/run_failure.h"
#include "lv2/synth_notify.h"
#include "lv2/synth_patch.h"
#include "lv2/sysex_room.h"

namespace vorlane::lv2 {

inline constexpr uint32_t kSynthMidiPort = 0;
inline constexpr uint32_t kSynthLeftPort = 1;
inline constexpr uint32_t kSynthRightPort = 2;
inline constexpr uint32_t kSynthFirstControl = 3;

class SynthPlugin {
public:
    // Reads the patch and loads its modules and wave set. Throws HostError when it cannot,
    // naming the file at fault when the wave set is missing or broken.
    SynthPlugin(double sample_rate, std::filesystem::path bundle, int max_block, const LV2_URID_Map& map);

    void connectPort(uint32_t port, void* data);
    void activate();
    // Never throws: what the engine throws stays inside (run_failure.h).
    void run(uint32_t samples) noexcept;
    // The notify output's index: after the controls.
    uint32_t notifyPort() const { return kSynthFirstControl + static_cast<uint32_t>(control_ports_.size()); }

private:
    void build();
    void deliverMidi(uint32_t samples);
    // Runs the engine over the run's samples; `done` counts the samples written to the outputs.
    void runEngine(uint32_t samples, uint32_t& done);

    double sample_rate_;
    std::filesystem::path bundle_;
    int max_block_;
    LV2_URID midi_event_;
    SysexRoom midi_room_;
    SynthPatch synth_;

    std::unique_ptr<host::Host> host_;
    host::PinAt midi_in_{nullptr, 0};
    std::vector<host::PinAt> left_;
    std::vector<host::PinAt> right_;
    std::vector<ControlPort> controls_;

    const LV2_Atom_Sequence* midi_port_ = nullptr;
    float* left_port_ = nullptr;
    float* right_port_ = nullptr;
    std::vector<const float*> control_ports_;
    RunFailure failure_;
    SynthNotify notify_;
};

}  // namespace vorlane::lv2
