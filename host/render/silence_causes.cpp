/*
 * Walks the engine's wires backwards from an output's instance and puts into words which inputs on
 * the way hold their module silent. The walk gathers instances nearest first; each is then matched
 * with its module note, and its qualifying pins are joined into one sentence. Wiring and pin
 * values are read from the live instances, so the answer holds for the moment of the call.
 */
#include "host/render/silence_causes.h"

#include <algorithm>

#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

// A voice's copy ("voice.amp[2]") as the patch names it ("voice.amp").
std::string nameInPatch(const Instance& instance) {
    const std::string& name = instance.name();
    if (instance.section() == nullptr || name.empty() || name.back() != ']') return name;
    return name.substr(0, name.rfind('['));
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    // Three names come out as "A", "B" and "C"; a single name gets no separator.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
    return text;
}

}  // namespace

std::vector<std::string> silenceCauses(Host& host, const PinRef& output, const EventTargets& events) {
    // Every instance the output depends on, through the wires and into voice sections, nearest first.
    std::vector<Instance*> upstream{output.instance};
    const auto add = [&upstream](Instance* instance) {
        if (std::find(upstream.begin(), upstream.end(), instance) == upstream.end()) upstream.push_back(instance);
    };
    // Indexed because add() appends to the vector being walked, which may move its storage. The
    // duplicate test in add() ends the walk even when wires form a loop.
    for (std::size_t i = 0; i < upstream.size(); ++i) {
        for (const Wire& wire : host.engine().wires())
            if (wire.to == upstream[i]) add(wire.from);
        for (const auto& member : host.engine().instances())
            if (member->section() == upstream[i]) add(member.get());
    }
    std::vector<std::string> causes;
    std::vector<std::string> said;  // a voice's copies are named once
    for (Instance* instance : upstream) {
        const ModuleNote* note = findModuleNote(instance->info().id);
        if (note == nullptr) continue;
        std::vector<std::string> zero;
        for (const PinInfo& pin : instance->info().pins) {
            const PinNote* pin_note = findPinNote(*note, pin.name);
            if (pin_note == nullptr || !pin_note->silent_at_zero || pin.direction != Direction::kIn) continue;
            const auto& state = instance->pin(pin.index);
            if (!state.connected && state.value.number == 0.0 && events.count({instance, pin.index}) == 0)
                zero.push_back(pin.name);
        }
        if (zero.empty()) continue;
        const std::string cause = "instance \"" + nameInPatch(*instance) + "\" (" + instance->info().name + ") holds " +
                                  joined(zero) + " at 0 (unwired, no event), which silences its output";
        // Copies such as voice.amp[1] and voice.amp[2] give equal texts once nameInPatch has cut
        // the index.
        if (std::find(said.begin(), said.end(), cause) == said.end()) {
            said.push_back(cause);
            causes.push_back(cause);
        }
    }
    return causes;
}

}  // namespace vorlane::host
