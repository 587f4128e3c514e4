/*
 * Turns the patch file into a SynthPatch and checks it in two stages. readSynthPatch tests what
 * the JSON alone can show: types, names, ranges and references between its parts. checkSynthPatch
 * needs the built modules, so it runs later against a host, compares pins with what was read, and
 * fills in the ranges of choices. patchWithSound makes the patch for another sound from a copy.
 * Faults found here are thrown as HostError.
 */
#include "lv2/synth_patch.h"

#include <algorithm>
#include <fstream>

#include "host/patch/patch_build.h"
#include "host/text/enum_list_text.h"
#include "host/text/host_error.h"

namespace vorlane::lv2 {

namespace {

using nlohmann::json;

// The result refers into `object`, which must outlive it. The key is looked for first because the
// const operator[] of nlohmann::json has undefined behaviour for a missing key.
const json& need(const json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) throw host::HostError(where + " needs \"" + key + "\"");
    return object[key];
}

std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) throw host::HostError(where + " must be a text");
    return value.get<std::string>();
}

// An empty list is refused too, so every control read has a first pin, from which a choice takes
// its range.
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

struct UnitName {
    const char* name;
    PortUnit unit;
};
// kNone has no name here: a control gets it by leaving out "unit".
constexpr UnitName kUnits[] = {{"V", PortUnit::kVolt},          {"Hz", PortUnit::kHertz},
                               {"oct", PortUnit::kOctave},      {"dB", PortUnit::kDecibel},
                               {"s", PortUnit::kSecond},        {"semitone", PortUnit::kSemitone},
                               {"coef", PortUnit::kCoefficient}};

PortUnit unitNamed(const std::string& name, const std::string& where) {
    for (const UnitName& unit : kUnits)
        if (name == unit.name) return unit.unit;
    throw host::HostError(where + " must be \"V\", \"Hz\", \"oct\", \"dB\", \"s\", \"semitone\" or \"coef\"");
}

// Without "sound" the loader and the sounds stay empty. With it there is at least one sound, which
// checkSynthPatch relies on when it takes the first.
void readSounds(const json& lv2, SynthPatch& synth) {
    if (!lv2.contains("sound")) return;
    const json& sound = lv2["sound"];
    synth.loader = text(need(sound, "loader", "lv2.sound"), "lv2.sound.loader");
    const json& sounds = need(sound, "sounds", "lv2.sound");
    if (!sounds.is_array() || sounds.empty()) throw host::HostError("lv2.sound.sounds must be a list of sounds");
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::string where = "lv2.sound.sounds[" + std::to_string(i) + "]";
        SynthSound entry;
        entry.name = text(need(sounds[i], "name", where), where + ".name");
        entry.waveform = text(need(sounds[i], "waveform", where), where + ".waveform");
        const json& wave_number = need(sounds[i], "number", where);
        // A number written as 20.0 is refused as well, since the parser keeps it as floating
        // point; 0 and 255 are both accepted.
        if (!wave_number.is_number_integer() || wave_number.get<int>() < 0 || wave_number.get<int>() > 255)
            throw host::HostError(where + ".number must be a wave number 0..255");
        entry.number = wave_number.get<int>();
        synth.sounds.push_back(std::move(entry));
    }
}

// Looks names up in the sounds and controls already read, so it must come after both. A patch
// without sounds cannot hold a preset, because each preset must name one.
void readPresets(const json& lv2, SynthPatch& synth) {
    if (!lv2.contains("presets")) return;
    const json& presets = lv2["presets"];
    if (!presets.is_array()) throw host::HostError("lv2.presets must be a list");
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const std::string where = "lv2.presets[" + std::to_string(i) + "]";
        SynthPreset preset;
        preset.label = text(need(presets[i], "label", where), where + ".label");
        const std::string sound = text(need(presets[i], "sound", where), where + ".sound");
        const auto named = std::find_if(synth.sounds.begin(), synth.sounds.end(),
                                        [&](const SynthSound& entry) { return entry.name == sound; });
        if (named == synth.sounds.end()) throw host::HostError(where + ".sound \"" + sound + "\" is no sound");
        preset.sound = static_cast<int>(named - synth.sounds.begin());
        const json& values = need(presets[i], "values", where);
        if (!values.is_object()) throw host::HostError(where + ".values must be an object");
        for (const auto& item : values.items()) {
            const std::string& symbol = item.key();
            const json& value = item.value();
            const auto control = std::find_if(synth.controls.begin(), synth.controls.end(),
                                              [&](const SynthControl& entry) { return entry.symbol == symbol; });
            if (control == synth.controls.end())
                throw host::HostError(where + ".values: \"" + symbol + "\" is no control");
            const float port_value = number(value, where + ".values." + symbol);
            // A choice still has the range 0 to 0 here, since checkSynthPatch reads it from the
            // pin later, so only controls with a unit are tested. With a range of 0 to 10.5, 10.5
            // passes and 11 throws.
            if (control->unit != PortUnit::kNone && !(control->minimum <= port_value && port_value <= control->maximum))
                throw host::HostError(where + ".values." + symbol + " lies outside the control's range");
            preset.values.emplace_back(symbol, port_value);
        }
        synth.presets.push_back(std::move(preset));
    }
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
    const json& midi_in = need(lv2, "midi_in", "\"lv2\"");
    synth.midi_in = midi_in.is_string() ? std::vector{text(midi_in, "lv2.midi_in")} : texts(midi_in, "lv2.midi_in");
    synth.left = texts(need(lv2, "left", "\"lv2\""), "lv2.left");
    synth.right = texts(need(lv2, "right", "\"lv2\""), "lv2.right");
    const json& controls = need(lv2, "controls", "\"lv2\"");
    if (!controls.is_array()) throw host::HostError("lv2.controls must be a list");
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::string where = "lv2.controls[" + std::to_string(i) + "]";
        const json& entry = controls[i];
        SynthControl control;
        control.symbol = text(need(entry, "symbol", where), where + ".symbol");
        // A symbol must already have the form portSymbol gives it, as it is stored unchanged; the
        // three names are taken by other ports.
        if (control.symbol != portSymbol(control.symbol) || control.symbol == "midi_in" ||
            control.symbol == "out_left" || control.symbol == "out_right")
            throw host::HostError(where + ".symbol \"" + control.symbol + "\" is not a free port symbol");
        control.name = text(need(entry, "name", where), where + ".name");
        control.pins = texts(need(entry, "pins", where), where + ".pins");
        control.default_value = number(need(entry, "default", where), where + ".default");
        // Without a unit the control is a choice: its minimum and maximum stay 0 until
        // checkSynthPatch reads the pin's list, and any given in the file are not looked at.
        if (entry.contains("unit")) {
            control.unit = unitNamed(text(entry["unit"], where + ".unit"), where + ".unit");
            control.minimum = number(need(entry, "minimum", where), where + ".minimum");
            control.maximum = number(need(entry, "maximum", where), where + ".maximum");
            if (!(control.minimum <= control.default_value && control.default_value <= control.maximum))
                throw host::HostError(where + ": the default must lie between the minimum and the maximum");
            // Zero has no logarithm. As the default and the maximum are not below the minimum,
            // testing the minimum keeps the whole range above 0.
            if ((control.unit == PortUnit::kHertz || control.unit == PortUnit::kSecond) && !(control.minimum > 0.0f))
                throw host::HostError(where +
                                      ": a frequency's or a time's minimum must be above 0 (they are logarithmic)");
        }
        synth.controls.push_back(std::move(control));
    }
    readSounds(lv2, synth);
    readPresets(lv2, synth);
    return synth;
}

// Entries may come in any order, so both ends are searched for, starting from the first entry:
// values 4, 1 and 9 give {1, 9}. An empty list is refused beforehand because front() needs an
// entry.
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

// Works on a copy, so `synth` keeps the patch's own wave. With three sounds, 1 and 2 change the
// loader, while 0, -1 and 3 return the copy as it is.
host::Patch patchWithSound(const SynthPatch& synth, int sound) {
    host::Patch patch = synth.patch;
    if (sound <= 0 || static_cast<std::size_t>(sound) >= synth.sounds.size()) return patch;
    const SynthSound& chosen = synth.sounds[static_cast<std::size_t>(sound)];
    for (host::PatchModule& module : patch.modules)
        if (module.name == synth.loader) {
            module.pins["Waveform 1"] = chosen.waveform;
            module.pins["Wave Number 1"] = chosen.number;
        }
    return patch;
}

// Expects a host built from the patch with sound 0: the loader's wave and the controls' pins are
// compared with the values they start at. The first mismatch throws, and choices handled before it
// keep their new range.
void checkSynthPatch(SynthPatch& synth, host::Host& host) {
    for (const std::string& input : synth.midi_in) {
        const host::PinRef midi = host.pin(input);
        if (midi.info->kind != host::PinKind::kMidi || midi.info->direction != host::Direction::kIn)
            throw host::HostError("lv2.midi_in \"" + input + "\" is not a MIDI input");
    }
    if (!synth.loader.empty()) {
        const host::PinRef waveform = host.pin(synth.loader + ".Waveform 1");
        const host::EnumList list = host::EnumList::parse(waveform.info->extra);
        // Every sound is checked now, although only the first is loaded, so a misspelt waveform
        // shows up here and not when that sound is chosen.
        for (const SynthSound& sound : synth.sounds) {
            const auto& entries = list.entries();
            if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == sound.waveform; }))
                throw host::HostError("lv2.sound \"" + sound.name + "\": \"" + sound.waveform +
                                      "\" is not a waveform of \"" + synth.loader + ".Waveform 1\"");
        }
        // Sound 0 is what the patch plays without a choice: the loader's own first wave.
        const SynthSound& own = synth.sounds.front();
        const host::PinRef number = host.pin(synth.loader + ".Wave Number 1");
        const auto& entries = list.entries();
        const auto entry =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == own.waveform; });
        // `entry` cannot be the end, since the loop above threw for a waveform not in the list.
        // The pin holds the entry's value, not its name or position, so that value is what is
        // compared.
        if (waveform.instance->pin(waveform.index).value.number != static_cast<double>(entry->value) ||
            number.instance->pin(number.index).value.number != static_cast<double>(own.number))
            throw host::HostError("lv2.sound: the first sound \"" + own.name + "\" is not the loader's own first wave");
    }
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
                // Throws when exactly one of the two is true: a choice on another kind of pin, or
                // a control with a unit on an enumeration.
                if (choice != (pin.info->kind == host::PinKind::kEnum))
                    throw host::HostError(where + (choice ? " is not an enumeration" : " is not an audio input"));
                if (!choice && pin.info->kind != host::PinKind::kAudio && pin.info->kind != host::PinKind::kFloat)
                    throw host::HostError(where + " is not an audio or float input");
                // The range comes from the first reference alone; for values 0, 5 and 12 it
                // becomes 0 to 12, in place of the 0 to 0 left by reading.
                if (choice && reference == control.pins.front()) {
                    const auto [low, high] = choiceRange(*pin.info);
                    control.minimum = static_cast<float>(low);
                    control.maximum = static_cast<float>(high);
                }
                // A choice's default is the pin's number as it stands, so 12 expects 12; with a
                // unit, sampleValue first turns the port value into the pin's. The comparison
                // below is exact, without a tolerance.
                const double expected = choice ? static_cast<double>(control.default_value)
                                               : sampleValue(control.unit, control.default_value);
                if (pin.instance->pin(pin.index).value.number != expected)
                    throw host::HostError(where + " starts at a value other than the control's default");
            }
        }
    }
}

}  // namespace vorlane::lv2
