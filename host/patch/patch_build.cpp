#include "host/patch/patch_build.h"

#include <algorithm>
#include <map>

#include "host/builtins/registry.h"
#include "host/patch/patch_values.h"
#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

// A value the module takes but does not mean (the router's "Mode" 5, "Voices" 99): said once,
// with the range and what the values do, and still given as written.
void warnOutsideRange(const PinRef& pin, const std::string& where, const PinValue& value,
                      const std::function<void(const std::string&)>& warn) {
    if (pin.info->kind != PinKind::kInteger && pin.info->kind != PinKind::kEnum) return;
    const ModuleNote* module = findModuleNote(pin.instance->info().id);
    const PinNote* note = module ? findPinNote(*module, pin.info->name) : nullptr;
    if (note == nullptr) return;
    if (const auto problem = outsideRangeText(*note, value.number))
        warn(where + ": " + std::to_string(static_cast<long long>(value.number)) + " " + *problem);
}

// The values a patch gives one instance's pins (`name` as the patch names it; `target` the
// instance itself, or every copy of a voice's instance), checked and set.
void givePins(const Patch& patch, Host& host, const PatchModule& module, const std::string& name) {
    const auto warn = [&host](const std::string& text) { host.engine().warn(text); };
    std::map<std::string, PinValue> given;
    for (const auto& [pin_name, value] : module.pins.items()) {
        const std::string reference = name + "." + pin_name;
        const PinRef pin = host.pins(reference).front();
        const std::string where = "pin \"" + reference + "\"";
        given[pin_name] = pinValueFromJson(value, *pin.info, where, patch.folder, warn);
        warnOutsideRange(pin, where, given[pin_name], warn);
    }
    if (const BuiltinModule* builtin = findBuiltin(module.module); builtin && builtin->check_patch_pins)
        builtin->check_patch_pins(name, given);
    for (const auto& [pin_name, value] : given) host.set(name + "." + pin_name, value);
}

void buildVoice(const Patch& patch, const PatchVoice& voice, Host& host) {
    std::vector<std::string> sums;
    for (const auto& [sum, output] : voice.sums) sums.push_back(sum);
    host.addVoices(voice.name, voice.count, sums);
    for (const PatchModule& module : voice.modules) host.addToVoices(voice.name, module.name, module.module);
    for (const auto& [from, to] : voice.connections) host.connectInVoices(voice.name, from, to);
    for (const auto& [sum, output] : voice.sums) host.sumInVoices(voice.name, sum, output);
    for (const PatchModule& module : voice.modules) givePins(patch, host, module, voice.name + "." + module.name);
    givePins(patch, host, PatchModule{voice.name, "", voice.pins}, voice.name);
    const double channel = host.value(voice.name + ".Channel").number;
    if (channel < -1.0 || channel > 15.0)
        throw HostError("pin \"" + voice.name + ".Channel\": " + std::to_string(static_cast<int>(channel)) +
                        " is not -1 (every channel) or a channel 0..15");
}

// A section plays nothing unless notes reach it.
void checkNoteSource(const Patch& patch, const PatchVoice& voice, Host& host) {
    const std::string midi_in = voice.name + ".MIDI In";
    const bool wired = host.pin(midi_in).instance->pin(VoiceSection::kMidiIn).connected;
    const bool events = std::any_of(patch.events.begin(), patch.events.end(),
                                    [&](const PatchEvent& event) { return event.pin == midi_in; });
    if (!wired && !events)
        throw HostError("voice section \"" + voice.name + "\": nothing reaches \"" + midi_in +
                        "\"; wire a MIDI output to it (as [\"router.MIDI Out\", \"" + midi_in +
                        "\"]) or send it events");
}

// An event to a built-in's pin passes the checks its value would pass in the patch's "pins",
// beside the values the patch gave the instance's other pins (a ramp's new points against its
// curve, a WAV file's channel against its file).
void checkBuiltinEvent(const PinRef& pin, const std::string& reference, const PinValue& value,
                       const std::string& where) {
    if (pin.instance == nullptr || pin.gui || pin.instance->info().version != 0) return;
    const BuiltinModule* builtin = findBuiltin(pin.instance->info().name);
    if (builtin == nullptr || !builtin->check_patch_pins) return;
    const std::string instance = reference.substr(0, reference.size() - pin.info->name.size() - 1);
    std::map<std::string, PinValue> pins;
    for (const PinInfo& info : pin.instance->info().pins)
        if (info.direction == Direction::kIn && info.kind != PinKind::kMidi)
            pins[info.name] = pin.instance->pin(info.index).value;
    pins[pin.info->name] = value;
    try {
        builtin->check_patch_pins(instance, pins);
    } catch (const HostError& problem) {
        throw HostError(where + ": " + problem.what());
    }
}

}  // namespace

void buildPatch(const Patch& patch, Host& host) {
    for (const PatchModule& module : patch.modules) host.add(module.name, module.module);
    for (const PatchVoice& voice : patch.voices) buildVoice(patch, voice, host);
    for (const auto& [from, to] : patch.connections) host.connect(from, to);
    for (const PatchModule& module : patch.modules) givePins(patch, host, module, module.name);
    for (const PatchVoice& voice : patch.voices) checkNoteSource(patch, voice, host);
    const auto warn = [&host](const std::string& text) { host.engine().warn(text); };
    for (std::size_t i = 0; i < patch.events.size(); ++i) {
        const PatchEvent& event = patch.events[i];
        const std::string where = "events[" + std::to_string(i) + "] (" + event.pin + ")";
        const PinRef pin = host.pins(event.pin).front();
        const PinValue value = pinValueFromJson(event.value, *pin.info, where, patch.folder, warn);
        checkBuiltinEvent(pin, event.pin, value, "events[" + std::to_string(i) + "]");
        warnOutsideRange(pin, where, value, warn);
        host.at(patch.sampleAt(event.time), event.pin, value);
    }
}

}  // namespace vorlane::host
