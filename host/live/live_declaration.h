#pragma once
// What a patch declares for being played live, in its "lv2" object (lv2/README.md has the
// whole object; the LV2 plug-ins read the rest of it):
//
//   "lv2": { "midi_in": "router.MIDI In", "left": ["voice.Out"], "right": ["voice.Out"] }
//
// the MIDI input that a live MIDI stream feeds (optional; a list feeds several, as
// ["router.MIDI In", "controls.MIDI In"]) and the audio outputs summed into the left and the
// right channel.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlane::host {

struct LiveDeclaration {
    std::vector<std::string> midi_in;  // empty: none
    std::vector<std::string> left;
    std::vector<std::string> right;
};

// Reads "midi_in", "left" and "right" of the "lv2" object; throws HostError naming the key
// ("lv2.left must be a list of pins").
LiveDeclaration readLiveDeclaration(const nlohmann::json& lv2);

}  // namespace vorlane::host
