/*
 * Reads a patch file into a PlayerPatch, checks it in two stages and holds the macro arithmetic.
 * readPlayerPatch judges what the JSON alone can show: missing keys, wrong types, ranges and
 * macros bound twice. checkPlayerPatch comes later, when a host holds the built patch, because pin
 * kinds, directions and wiring can be looked up only then. The small readers hand down a path such
 * as lv2.macros[0].pins, so that an error names its place.
 */
#include "lv2/player_patch.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "host/live/live_declaration.h"
#include "host/patch/patch_json.h"
#include "host/text/host_error.h"
#include "host/text/readable_number.h"

namespace vorlane::lv2 {

namespace {

using nlohmann::json;

// Returns a reference into the object, which must outlive it. A value that is not an object
// contains no keys, so it is reported as lacking this one.
const json& need(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw host::HostError(where + ": \"" + key + "\" is missing");
    return object.at(key);
}

std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) throw host::HostError(where + " must be a text");
    return value.get<std::string>();
}

// An empty list is refused, so a key that is present names at least one pin. Order and repeats are
// kept.
std::vector<std::string> pinList(const json& value, const std::string& where) {
    if (!value.is_array() || value.empty()) throw host::HostError(where + " must be a list of pins");
    std::vector<std::string> all;
    for (const json& entry : value) all.push_back(text(entry, where));
    return all;
}

double number(const json& value, const std::string& where) {
    if (!value.is_number()) throw host::HostError(where + " must be a number");
    return value.get<double>();
}

MacroBinding readMacro(const json& entry, const std::string& where) {
    if (!entry.is_object()) throw host::HostError(where + " must be an object");
    MacroBinding macro;
    macro.name = text(need(entry, "name", where), where + ".name");
    macro.pins = pinList(need(entry, "pins", where), where + ".pins");
    // The two ends are not compared, so a falling range is accepted: minimum 9 and maximum 2 give
    // 9 at port value 0 and 2 at port value 1.
    macro.minimum = number(need(entry, "minimum", where), where + ".minimum");
    macro.maximum = number(need(entry, "maximum", where), where + ".maximum");
    // Without this key the unit stays kNone, which makes checkPlayerPatch ask for enumeration pins
    // and pinValue round its result.
    if (entry.contains("unit")) {
        const std::string unit = text(entry["unit"], where + ".unit");
        if (unit != "V" && unit != "coef") throw host::HostError(where + ".unit must be \"V\" or \"coef\"");
        macro.unit = unit == "V" ? PortUnit::kVolt : PortUnit::kCoefficient;
    }
    if (entry.contains("curve")) {
        const std::string curve = text(entry["curve"], where + ".curve");
        if (curve != "linear" && curve != "exponential")
            throw host::HostError(where + ".curve must be \"linear\" or \"exponential\"");
        macro.curve = curve == "linear" ? MacroCurve::kLinear : MacroCurve::kExponential;
    }
    // The product is above 0 only when neither end is 0 and the signs agree: 2 and 9 give 18 and
    // pass, -1 and 4 give -4 and fail. pinValue relies on this when it divides by the minimum and
    // raises the ratio to a fractional power.
    if (macro.curve == MacroCurve::kExponential && !(macro.minimum * macro.maximum > 0.0))
        throw host::HostError(where + ": an exponential curve needs a minimum and a maximum of one sign, not 0");
    return macro;
}

void readMacros(const json& lv2, PlayerPatch& player) {
    if (!lv2.contains("macros")) return;
    const json& macros = lv2["macros"];
    if (!macros.is_array()) throw host::HostError("lv2.macros must be a list");
    for (std::size_t i = 0; i < macros.size(); ++i) {
        const std::string where = "lv2.macros[" + std::to_string(i) + "]";
        const json& number_value = need(macros[i], "macro", where);
        // The range is tested on a signed value before the conversion to an index, so 0 or a
        // negative number cannot wrap round to a huge one. Numbers 1 to 16 become slots 0 to 15.
        if (!number_value.is_number_integer() || number_value.get<int64_t>() < 1 ||
            number_value.get<int64_t>() > kMacroCount)
            throw host::HostError(where + ".macro must be a whole number from 1 to " + std::to_string(kMacroCount));
        // The number picks the slot, not the entry's place in the list, so entries may come in any
        // order. A filled slot means the number was used before.
        auto& slot = player.macros[number_value.get<std::size_t>() - 1];
        if (slot) throw host::HostError(where + ": macro " + number_value.dump() + " is bound twice");
        slot = readMacro(macros[i], where);
    }
}

void readLv2(const json& document, PlayerPatch& player) {
    if (!document.contains("lv2") || !document["lv2"].is_object())
        throw host::HostError(
            "no \"lv2\" object: it names the MIDI input and the outputs an LV2 host plays (lv2/README.md)");
    const json& lv2 = document["lv2"];
    // The MIDI input and the outputs go through the host's own reader; only the audio inputs and
    // macros are read here.
    host::LiveDeclaration declared = host::readLiveDeclaration(lv2);
    player.midi_in = std::move(declared.midi_in);
    player.left = std::move(declared.left);
    player.right = std::move(declared.right);
    // Either side may be left out and its list stays empty. With both empty, PlayerEngine creates
    // no PortSource.
    if (lv2.contains("inputs")) {
        const json& inputs = lv2["inputs"];
        if (!inputs.is_object()) throw host::HostError("lv2.inputs must be an object");
        if (inputs.contains("left")) player.left_in = pinList(inputs["left"], "lv2.inputs.left");
        if (inputs.contains("right")) player.right_in = pinList(inputs["right"], "lv2.inputs.right");
    }
    readMacros(lv2, player);
}

std::string shown(double value) { return host::readableNumber(value); }

}  // namespace

double MacroBinding::pinValue(float port_value) const {
    const double v = std::clamp(static_cast<double>(port_value), 0.0, 1.0);
    double value =
        curve == MacroCurve::kLinear ? minimum + (maximum - minimum) * v : minimum * std::pow(maximum / minimum, v);
    if (unit == PortUnit::kNone) return std::round(value);
    if (unit == PortUnit::kVolt) value /= 10.0;
    return value;
}

// Shows the range as the patch writes it, in volts and not in the tenths sent to the pin, and the
// pin references before they are resolved to voice copies.
std::string MacroBinding::label() const {
    std::string text = name + ":";
    for (std::size_t i = 0; i < pins.size(); ++i) text += (i == 0 ? " " : ", ") + pins[i];
    text += " " + shown(minimum) + " … " + shown(maximum);
    if (unit == PortUnit::kVolt) text += " V";
    text += curve == MacroCurve::kLinear ? ", linear" : ", exponential";
    return text;
}

PlayerPatch readPlayerPatch(const std::filesystem::path& file) {
    PlayerPatch player;
    player.file = file;
    // Each failure gets the file's name once. The inner handler prefixes HostErrors from parsing,
    // the outer one turns the JSON library's own exceptions into HostErrors, and the message for
    // an unreadable file passes through both levels unchanged since it already has the name.
    try {
        std::ifstream stream(file);
        if (!stream) throw host::HostError("cannot read patch \"" + file.string() + "\"");
        json document;
        try {
            document = host::readPatchJson(stream);
            // Made absolute first, because the parent of a bare file name would be an empty path.
            player.patch = host::parsePatch(document, std::filesystem::absolute(file).parent_path());
            readLv2(document, player);
        } catch (const host::HostError& problem) {
            throw host::HostError("patch \"" + file.string() + "\": " + problem.what());
        }
    } catch (const json::exception& problem) {
        throw host::HostError("patch \"" + file.string() + "\": " + problem.what());
    }
    player.patch.events.clear();  // a live patch plays what the host sends
    // PlayerEngine adds the left and right lists as outputs in their place.
    player.patch.outputs.clear();
    return player;
}

// Throws at the first mismatch. MIDI inputs and outputs are looked up as single pins, while audio
// inputs and macros may name several, each of which must pass.
void checkPlayerPatch(const PlayerPatch& player, host::Host& host) {
    const auto expect = [](bool condition, const std::string& what) {
        if (!condition) throw host::HostError(what);
    };
    for (const std::string& input : player.midi_in) {
        const host::PinRef midi = host.pin(input);
        expect(midi.info->kind == host::PinKind::kMidi && midi.info->direction == host::Direction::kIn,
               "lv2.midi_in \"" + input + "\" is not a MIDI input");
    }
    for (const auto* side : {&player.left, &player.right})
        for (const std::string& output : *side) {
            const host::PinRef pin = host.pin(output);
            expect(pin.info->kind == host::PinKind::kAudio && pin.info->direction == host::Direction::kOut,
                   "lv2 output \"" + output + "\" is not an audio output");
        }
    const auto unwired_input = [&](const std::string& reference, host::PinKind kind, const std::string& where) {
        for (const host::PinRef& pin : host.pins(reference)) {
            expect(pin.info->direction == host::Direction::kIn && !pin.instance->pin(pin.index).connected,
                   where + ": pin \"" + reference + "\" is not an unwired input");
            // A float input is accepted where audio is asked for; an enumeration must match
            // exactly.
            const bool fits =
                pin.info->kind == kind || (kind == host::PinKind::kAudio && pin.info->kind == host::PinKind::kFloat);
            expect(fits, where + ": pin \"" + reference + "\" is not " +
                             (kind == host::PinKind::kAudio ? "an audio or float input" : "an enumeration"));
        }
    };
    for (const auto* side : {&player.left_in, &player.right_in})
        for (const std::string& input : *side) unwired_input(input, host::PinKind::kAudio, "lv2.inputs");
    for (std::size_t m = 0; m < player.macros.size(); ++m) {
        if (!player.macros[m]) continue;
        const MacroBinding& macro = *player.macros[m];
        for (const std::string& reference : macro.pins)
            unwired_input(reference, macro.unit == PortUnit::kNone ? host::PinKind::kEnum : host::PinKind::kAudio,
                          "macro " + std::to_string(m + 1));
    }
}

}  // namespace vorlane::lv2
