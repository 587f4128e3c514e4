#pragma once
// What "Vorlane Patch" takes from any patch file: the patch itself and its "lv2" object —
//
//   "lv2": { "midi_in": "router.MIDI In",      (optional: MIDI goes nowhere without it; a list feeds several)
//            "left": ["amp0.Output", ...], "right": [...],      (summed in this order)
//            "inputs": { "left": ["fx.In L"], "right": ["fx.In R"] },   (the effect's audio inputs feed these)
//            "macros": [ { "macro": 1, "name": "Cutoff", "pins": ["flt0.Cutoff", ...],
//                          "unit": "V", "minimum": 2, "maximum": 9, "curve": "linear" },
//                        { "macro": 2, "name": "Mode", "pins": ["flt0.Mode"], "minimum": 12, "maximum": 19 } ] }
//
// Macro n is the plug-in's control port "Macro n" (0 … 1). Its value v reaches every pin named,
// as an event at the start of the run that sees it, as minimum + (maximum − minimum)·v
// ("linear", the default) or minimum·(maximum/minimum)^v ("exponential": both ends non-zero
// and of one sign). "unit" "V" (volts) or "coef" (a plain factor) binds audio inputs; without a
// unit the pins are enumerations and the value is rounded to a whole number. Any other keys of
// the "lv2" object (the synth's "controls") are left to their readers.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "host/patch/patch.h"
#include "lv2/port_table.h"

namespace vorlane::lv2 {

inline constexpr int kMacroCount = 16;

enum class MacroCurve { kLinear, kExponential };

struct MacroBinding {
    std::string name;
    std::vector<std::string> pins;
    PortUnit unit = PortUnit::kNone;  // None: enumeration pins
    double minimum = 0.0;
    double maximum = 1.0;
    MacroCurve curve = MacroCurve::kLinear;

    // The pins' value for a port value (held in 0 … 1).
    double pinValue(float port_value) const;
    // What the host shows: "Cutoff: flt0.Cutoff 2 … 9 V, linear".
    std::string label() const;
};

struct PlayerPatch {
    std::filesystem::path file;
    host::Patch patch;
    std::vector<std::string> midi_in;  // empty: none
    std::vector<std::string> left;
    std::vector<std::string> right;
    std::vector<std::string> left_in;
    std::vector<std::string> right_in;
    std::array<std::optional<MacroBinding>, kMacroCount> macros;
};

// Reads the patch and its "lv2" object. Throws HostError with the words `vorlane validate`
// uses: 'patch "FILE": ' and what is wrong (where the JSON does not read, its line and column).
PlayerPatch readPlayerPatch(const std::filesystem::path& file);

// With the patch built into `host`: every pin the "lv2" object names is of the kind its use
// needs (a MIDI input, audio outputs, unwired inputs for the audio inputs and the macros).
void checkPlayerPatch(const PlayerPatch& player, host::Host& host);

}  // namespace vorlane::lv2
