/*
 * Finds the settings that keep an output silent by following the patch's own connections and then
 * asking the host for the values. The patch supplies the graph and the events, while the running
 * instances supply module notes, pin states and numbers. Each result is a pin reference in the
 * patch's spelling.
 */
#include "host/render/silent_settings.h"

#include <algorithm>
#include <set>

#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

std::string instanceOf(const std::string& pin_reference) { return pin_reference.substr(0, pin_reference.find('.')); }

// Every instance that reaches one of the output's pins, the output's own included; a voice
// section stands for all of its modules.
struct Reached {
    std::string name;  // as the patch names it: "dist", "voice.amp"
    std::string copy;  // the instance: "dist", "voice.amp[1]"
};

std::vector<Reached> upstreamInstances(const Patch& patch, const PatchOutput& output) {
    std::set<std::string> reached;
    for (const std::string& pin : output.pins) reached.insert(instanceOf(pin));
    // Repeats until a pass adds nothing, since connections come in any order. With a→b listed
    // before b→out, the first pass adds only b, the second adds a, and the third ends the loop.
    // Loops in the wiring end it too, because a known name does not count as growth.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [from, to] : patch.connections)
            if (reached.count(instanceOf(to)) != 0 && reached.insert(instanceOf(from)).second) grew = true;
    }
    std::vector<Reached> names;
    for (const PatchModule& module : patch.modules)
        if (reached.count(module.name) != 0) names.push_back({module.name, module.name});
    // instanceOf cuts at the first dot, so "voice.amp.Gain" marks "voice" and brings in the whole
    // section. Copy 1 is the one examined for all copies.
    for (const PatchVoice& voice : patch.voices)
        if (reached.count(voice.name) != 0)
            for (const PatchModule& module : voice.modules)
                names.push_back({voice.name + "." + module.name, Host::copyName(voice.name, module.name, 1)});
    return names;
}

bool changedByEvents(const Patch& patch, const std::string& reference) {
    return std::any_of(patch.events.begin(), patch.events.end(),
                       [&](const PatchEvent& event) { return event.pin == reference; });
}

}  // namespace

std::vector<std::string> silencingSettings(const Patch& patch, Host& host, const PatchOutput& output) {
    std::vector<std::string> found;
    for (const Reached& reached : upstreamInstances(patch, output)) {
        Instance& instance = host.instance(reached.copy);
        const ModuleNote* note = findModuleNote(instance.info().id);
        if (note == nullptr) continue;
        for (const PinInfo& pin : instance.info().pins) {
            const PinNote* pin_note = findPinNote(*note, pin.name);
            if (pin_note == nullptr || !pin_note->silent_at_zero || pin.direction != Direction::kIn) continue;
            const std::string reference = reached.name + "." + pin.name;
            // Events are matched by the patch's name, not the copy's, so an event on
            // "voice.amp.Gain" clears that pin.
            if (instance.pin(pin.index).connected || changedByEvents(patch, reference)) continue;
            if (host.value(reached.copy + "." + pin.name).number == 0.0) found.push_back(reference);
        }
    }
    return found;
}

}  // namespace vorlane::host
