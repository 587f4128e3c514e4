/*
 * Turns the raw atom sequence on a notify port into plain structs a test can compare. It walks the
 * events, passes over those that are not panel messages, and copies the properties it finds into
 * one PanelNote per message. The copies own their data, so they outlast the next run, which reuses
 * the port's buffer.
 */
#pragma once
// Reads what an instrument (the synth or a player) wrote to its panel's notify port in one run
// call.
#include <lv2/atom/util.h>

#include <optional>
#include <string>
#include <vector>

#include "lv2/ui/panel_messages.h"
#include "tests/lv2/lilv_rig.h"

namespace vorlane::test::lv2 {

// Empty samples, a zero rate or an empty name can mean the property was missing; error and problem
// are optional, so a missing text differs from an empty one.
struct PanelNote {
    int64_t frame = 0;
    std::vector<float> samples;
    float rate = 0.0f;
    std::string name;
    std::optional<std::string> error;
    std::optional<std::string> problem;
};

// The messages of the last run call, in order. `Plugin` gives its notify port's sequence
// (notify()) and maps URIs (map()).
template <typename Plugin>
std::vector<PanelNote> panelNotes(Plugin& synth) {
    using namespace vorlane::lv2;
    const LV2_URID object = synth.map(LV2_ATOM__Object);
    const LV2_URID message = synth.map(kPanelMessage);
    std::vector<PanelNote> notes;
    LV2_ATOM_SEQUENCE_FOREACH(&synth.notify(), event) {
        // The type has to be checked first, because otype exists only in the body of an object.
        if (event->body.type != object) continue;
        const auto* body = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        if (body->body.otype != message) continue;
        const LV2_Atom* samples = nullptr;
        const LV2_Atom* rate = nullptr;
        const LV2_Atom* name = nullptr;
        const LV2_Atom* error = nullptr;
        const LV2_Atom* problem = nullptr;
        // Pointers for keys the object lacks stay null, which the checks below rely on; the final
        // 0 ends the argument list.
        lv2_atom_object_get(body, synth.map(kPanelSamples), &samples, synth.map(kPanelRate), &rate,
                            synth.map(kPanelName), &name, synth.map(kPanelError), &error, synth.map(kPanelProblem),
                            &problem, 0);
        PanelNote note;
        note.frame = event->time.frames;
        if (samples != nullptr && samples->type == synth.map(LV2_ATOM__Vector)) {
            const auto* vector = reinterpret_cast<const LV2_Atom_Vector*>(samples);
            // The elements follow directly after the vector's body, which holds the element size
            // and type.
            const auto* first = reinterpret_cast<const float*>(&vector->body + 1);
            // The atom's size counts that 8-byte body too, so 24 bytes give (24 - 8) / 4 = 4
            // samples.
            note.samples.assign(first, first + (vector->atom.size - sizeof(vector->body)) / sizeof(float));
        }
        if (rate != nullptr) note.rate = reinterpret_cast<const LV2_Atom_Float*>(rate)->body;
        if (name != nullptr) note.name = static_cast<const char*>(LV2_ATOM_BODY_CONST(name));
        if (error != nullptr) note.error = static_cast<const char*>(LV2_ATOM_BODY_CONST(error));
        if (problem != nullptr) note.problem = static_cast<const char*>(LV2_ATOM_BODY_CONST(problem));
        notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace vorlane::test::lv2
