#include "lv2/synth_patch.h"

#include <algorithm>
#include <fstream>

#include "host/patch/patch_build.h"
#include "host/text/enum_list_text.h"
#include "host/text/host_error.h"

namespace vorlane::lv2 {

namespace {

using nlohmann::json;

const json& need(const json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) throw host::HostError(where + " needs \"" + key + "\"");
    return object[key];
}

std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) throw host::HostError(where + " must be a text");
    return value.get<std::string>();
}

std::vector<std::string> texts(const json& value, const std::string& where) {
    if (!value.is_array() || value.empty()) throw host::HostError(where + " must be a list of pins");
    std::vector<std::string> all;
    for (const json& entry : value) all.push_back(text(entry, where));
    return all;
}

float number(const json& value, const std::string& where) {
    if (!value.is_number()) throw host::HostError(where + " must be a number");
    return value.get<float>();
}

}  // namespace

SynthPatch readSynthPatch(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw host::HostError("cannot read \"" + file.string() + "\"");
    json document;
    try {
        document = json::parse(in);
    } catch (const json::exception& error) {
        throw host::HostError("\"" + file.string() + "\" is not JSON: " + error.what());
    }
    SynthPatch synth;
    synth.patch = host::parsePatch(document, file.parent_path());
    const json& lv2 = need(document, "lv2", "the patch");
    synth.midi_in = text(need(lv2, "midi_in", "\"lv2\""), "lv2.midi_in");
    synth.left = texts(need(lv2, "left", "\"lv2\""), "lv2.left");
    synth.right = texts(need(lv2, "right", "\"lv2\""), "lv2.right");
    const json& controls = need(lv2, "controls", "\"lv2\"");
    if (!controls.is_array()) throw host::HostError("lv2.controls must be a list");
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::string where = "lv2.controls[" + std::to_string(i) + "]";
        const json& entry = controls[i];
        SynthControl control;
        control.symbol = text(need(entry, "symbol", where), where + ".symbol");
        if (control.symbol != portSymbol(control.symbol) || control.symbol == "midi_in" ||
            control.symbol == "out_left" || control.symbol == "out_right")
            throw host::HostError(where + ".symbol \"" + control.symbol + "\" is not a free port symbol");
        control.name = text(need(entry, "name", where), where + ".name");
        control.pins = texts(need(entry, "pins", where), where + ".pins");
        control.default_value = number(need(entry, "default", where), where + ".default");
        if (entry.contains("unit")) {
            const std::string unit = text(entry["unit"], where + ".unit");
            if (unit != "V" && unit != "Hz" && unit != "coef")
                throw host::HostError(where + ".unit must be \"V\", \"Hz\" or \"coef\"");
            control.unit = unit == "V" ? PortUnit::kVolt : unit == "Hz" ? PortUnit::kHertz : PortUnit::kCoefficient;
            control.minimum = number(need(entry, "minimum", where), where + ".minimum");
            control.maximum = number(need(entry, "maximum", where), where + ".maximum");
            if (!(control.minimum <= control.default_value && control.default_value <= control.maximum))
                throw host::HostError(where + ": the default must lie between the minimum and the maximum");
            if (control.unit == PortUnit::kHertz && !(control.minimum > 0.0f))
                throw host::HostError(where + ": a frequency's minimum must be above 0 Hz");
        }
        synth.controls.push_back(std::move(control));
    }
    return synth;
}

std::pair<int, int> choiceRange(const host::PinInfo& pin) {
    const host::EnumList list = host::EnumList::parse(pin.extra);
    if (list.entries().empty()) throw host::HostError("pin \"" + pin.name + "\" has no list of choices");
    int low = list.entries().front().value;
    int high = low;
    for (const auto& entry : list.entries()) {
        low = std::min(low, entry.value);
        high = std::max(high, entry.value);
    }
    return {low, high};
}

void checkSynthPatch(SynthPatch& synth, host::Host& host) {
    const host::PinRef midi = host.pin(synth.midi_in);
    if (midi.info->kind != host::PinKind::kMidi || midi.info->direction != host::Direction::kIn)
        throw host::HostError("lv2.midi_in \"" + synth.midi_in + "\" is not a MIDI input");
    for (const auto* side : {&synth.left, &synth.right})
        for (const std::string& output : *side) {
            const host::PinRef pin = host.pin(output);
            if (pin.info->kind != host::PinKind::kAudio || pin.info->direction != host::Direction::kOut)
                throw host::HostError("lv2 output \"" + output + "\" is not an audio output");
        }
    for (SynthControl& control : synth.controls) {
        const bool choice = control.unit == PortUnit::kNone;
        for (const std::string& reference : control.pins) {
            for (const host::PinRef& pin : host.pins(reference)) {
                const std::string where = "lv2 control \"" + control.symbol + "\": pin \"" + reference + "\"";
                if (pin.info->direction != host::Direction::kIn || pin.instance->pin(pin.index).connected)
                    throw host::HostError(where + " is not an unwired input");
                if (choice != (pin.info->kind == host::PinKind::kEnum))
                    throw host::HostError(where + (choice ? " is not an enumeration" : " is not an audio input"));
                if (!choice && pin.info->kind != host::PinKind::kAudio)
                    throw host::HostError(where + " is not an audio input");
                if (choice && reference == control.pins.front()) {
                    const auto [low, high] = choiceRange(*pin.info);
                    control.minimum = static_cast<float>(low);
                    control.maximum = static_cast<float>(high);
                }
                const double expected = choice ? static_cast<double>(control.default_value)
                                               : sampleValue(control.unit, control.default_value);
                if (pin.instance->pin(pin.index).value.number != expected)
                    throw host::HostError(where + " starts at a value other than the control's default");
            }
        }
    }
}

}  // namespace vorlane::lv2
