#pragma once
// The instrument's patch: a Vorlane patch file whose "lv2" object says what the LV2 host sees —
//
//   "lv2": { "midi_in": "router.MIDI In",
//            "left": ["voice.Out"], "right": ["voice.Out"],   (several are summed in this order)
//            "controls": [ { "symbol": "cutoff", "name": "Cutoff", "pins": ["voice.flt.Cutoff"],
//                            "unit": "V", "minimum": 0, "maximum": 10.5, "default": 6.5 },
//                          { "symbol": "filter_mode", "name": "Filter Mode", "pins": [...], "default": 12 } ] }
//
// A control with a unit ("V": volts, "Hz": a frequency turned into volts, "coef": a plain
// factor) drives audio pins; one without is
// a choice over enumeration pins, with the first pin's list as its scale points. Each default
// must be what the patch itself gives those pins, so the patch run alone and the plug-in at its
// defaults are the same instrument.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/api/host.h"
#include "host/patch/patch.h"
#include "lv2/port_table.h"

namespace vorlane::lv2 {

inline constexpr const char* kSynthKey = "synth";
inline constexpr const char* kSynthPatch = "vorlane-synth.json";

struct SynthControl {
    std::string symbol;
    std::string name;
    std::vector<std::string> pins;
    PortUnit unit = PortUnit::kNone;  // None: a choice
    float minimum = 0.0f;
    float maximum = 0.0f;
    float default_value = 0.0f;
};

struct SynthPatch {
    host::Patch patch;
    std::string midi_in;
    std::vector<std::string> left;
    std::vector<std::string> right;
    std::vector<SynthControl> controls;
};

// Reads the patch file and its "lv2" object; throws HostError naming the key at fault.
SynthPatch readSynthPatch(const std::filesystem::path& file);

// With the patch built into `host` (not started): checks every pin the "lv2" object names —
// the MIDI input, audio outputs, control pins of the right kind whose first value is the
// control's default — and gives each choice its range from the pin's list. Throws HostError.
void checkSynthPatch(SynthPatch& synth, host::Host& host);

// The whole numbers an enumeration pin's list spans; throws HostError when it has no list.
std::pair<int, int> choiceRange(const host::PinInfo& pin);

}  // namespace vorlane::lv2
