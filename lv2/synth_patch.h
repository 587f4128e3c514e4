#pragma once
// The instrument's patch: a Vorlane patch file whose "lv2" object says what the LV2 host sees —
//
//   "lv2": { "midi_in": ["router.MIDI In", "ctl.MIDI In"],      (one input, or several that all get the MIDI)
//            "left": ["voice.Out"], "right": ["voice.Out"],   (several are summed in this order)
//            "controls": [ { "symbol": "cutoff", "name": "Cutoff", "pins": ["voice.flt.Cutoff"],
//                            "unit": "V", "minimum": 0, "maximum": 10.5, "default": 6.5 },
//                          { "symbol": "filter_mode", "name": "Filter Mode", "pins": [...], "default": 12 } ],
//            "sound": { "loader": "ld", "sounds": [ { "name": "Bass", "waveform": "saw", "number": 20 }, ... ] },
//            "presets": [ { "label": "Bass", "sound": "Bass", "values": { "cutoff": 600, ... } } ] }
//
// A control with a unit ("V": volts, "Hz": a frequency turned into volts, "oct": octaves, which
// are volts, "dB": a level turned into a factor, "s": seconds, "semitone", "coef": a plain
// factor) drives audio or float pins; one without is a choice over enumeration pins, with the
// first pin's list as its scale points. Each default must be what the patch itself gives those
// pins, so the patch run alone and the plug-in at its defaults are the same instrument.
//
// "sound" (optional) makes the "Sound" port: sound n puts its wave into the loader's first slot
// ("Waveform 1", "Wave Number 1"); sound 0 must be the patch's own. "presets" (optional) are the
// bundle's LV2 presets: a sound and control values, every control left out at its default.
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

struct SynthSound {
    std::string name;
    std::string waveform;  // an entry of the loader's "Waveform 1" list
    int number = 0;        // its "Wave Number 1"
};

struct SynthPreset {
    std::string label;
    int sound = 0;                                      // index into the sounds
    std::vector<std::pair<std::string, float>> values;  // control symbol, port value
};

struct SynthPatch {
    host::Patch patch;
    std::vector<std::string> midi_in;
    std::vector<std::string> left;
    std::vector<std::string> right;
    std::vector<SynthControl> controls;
    std::string loader;  // empty: no "Sound" port
    std::vector<SynthSound> sounds;
    std::vector<SynthPreset> presets;
};

// Reads the patch file and its "lv2" object; throws HostError naming the key at fault.
SynthPatch readSynthPatch(const std::filesystem::path& file);

// With the patch built into `host` (not started): checks every pin the "lv2" object names —
// the MIDI input, audio outputs, control pins of the right kind whose first value is the
// control's default — and gives each choice its range from the pin's list. Throws HostError.
void checkSynthPatch(SynthPatch& synth, host::Host& host);

// The patch with sound `sound`'s wave in the loader (the patch itself for sound 0 or an unknown one).
host::Patch patchWithSound(const SynthPatch& synth, int sound);

// The whole numbers an enumeration pin's list spans; throws HostError when it has no list.
std::pair<int, int> choiceRange(const host::PinInfo& pin);

}  // namespace vorlane::lv2
