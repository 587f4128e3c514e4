/*
 * Turns the "lv2" JSON object of a patch into a LiveDeclaration, checking shape only: whether a
 * named pin exists is not looked at here. The two output channels go through one list reader,
 * while the MIDI input also accepts a single text.
 */
#include "host/live/live_declaration.h"

#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

using nlohmann::json;

// `where` is the key path put into the error, so a bad list entry is reported under its list: a
// number inside "left" gives "lv2.left must be a text".
std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) throw HostError(where + " must be a text");
    return value.get<std::string>();
}

std::vector<std::string> pinList(const json& lv2, const char* key) {
    const std::string where = std::string("lv2.") + key;
    // Tested before at(), so that a missing key gives a HostError and not the JSON library's own
    // exception.
    if (!lv2.contains(key)) throw HostError("lv2: \"" + std::string(key) + "\" is missing");
    const json& value = lv2.at(key);
    if (!value.is_array() || value.empty()) throw HostError(where + " must be a list of pins");
    std::vector<std::string> all;
    for (const json& entry : value) all.push_back(text(entry, where));
    return all;
}

}  // namespace

LiveDeclaration readLiveDeclaration(const json& lv2) {
    LiveDeclaration declared;
    // An empty list passes here and means no MIDI input, whereas an empty "left" or "right" is
    // refused.
    if (lv2.contains("midi_in")) {
        const json& midi_in = lv2["midi_in"];
        if (midi_in.is_array())
            for (const json& input : midi_in) declared.midi_in.push_back(text(input, "lv2.midi_in"));
        else
            declared.midi_in.push_back(text(midi_in, "lv2.midi_in"));
    }
    declared.left = pinList(lv2, "left");
    declared.right = pinList(lv2, "right");
    return declared;
}

}  // namespace vorlane::host
