/*
 * Joins the notes of five group functions into one table and answers lookups in it. The first call
 * to allModuleNotes builds a static vector, and findModuleNote and findPinNote return pointers to
 * its entries, or null when nothing fits. A pin note found this way can then be turned into a list
 * of value meanings or a range warning.
 */
#include "host/reference/module_notes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vorlane::host {

namespace {

// '#' in a pattern matches one or more digits.
bool nameMatches(std::string_view pattern, std::string_view name) {
    std::size_t n = 0;
    // '#' takes the whole run of digits and never gives one back: "Grp# H#" matches "Grp2 H10" but
    // not "Grp H1", and a digit written right after '#' could not match.
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] == '#') {
            const std::size_t start = n;
            while (n < name.size() && std::isdigit(static_cast<unsigned char>(name[n]))) ++n;
            if (n == start) return false;
        } else {
            if (n >= name.size() || name[n] != pattern[p]) return false;
            ++n;
        }
    }
    // Left-over characters are a mismatch, so "Int F1" does not match "Int F1 Level".
    return n == name.size();
}

std::vector<ModuleNote> gatherNotes() {
    std::vector<ModuleNote> notes;
    for (auto group : {soundSourceNotes, shapingNotes, modulationNotes, eventNotes, builtinNotes}) {
        std::vector<ModuleNote> part = group();
        notes.insert(notes.end(), part.begin(), part.end());
    }
    return notes;
}

}  // namespace

PinNote pinNote(std::string name, std::string meaning, std::string unit, std::string range,
                std::vector<ValueMeaning> values, std::optional<IntegerRange> valid, bool silent_at_zero) {
    PinNote note;
    note.name = std::move(name);
    note.meaning = std::move(meaning);
    note.unit = std::move(unit);
    note.range = std::move(range);
    note.values = std::move(values);
    note.valid = valid;
    note.silent_at_zero = silent_at_zero;
    return note;
}

const std::vector<ModuleNote>& allModuleNotes() {
    // Built once, on first use. The group functions read file-level vectors such as kChannel and
    // kOnOff, so the first call must come after static initialisation.
    static const std::vector<ModuleNote> kNotes = gatherNotes();
    return kNotes;
}

const ModuleNote* findModuleNote(std::string_view id) {
    const auto& notes = allModuleNotes();
    const auto found = std::find_if(notes.begin(), notes.end(), [id](const ModuleNote& note) { return note.id == id; });
    return found == notes.end() ? nullptr : &*found;
}

const PinNote* findPinNote(const ModuleNote& module, std::string_view pin_name) {
    // An exact name wins over a pattern.
    for (const PinNote& pin : module.pins)
        if (pin.name == pin_name) return &pin;
    for (const PinNote& pin : module.pins)
        if (nameMatches(pin.name, pin_name)) return &pin;
    return nullptr;
}

std::string valueMeaningsText(const PinNote& pin) {
    std::string text;
    for (const ValueMeaning& value : pin.values) {
        if (!text.empty()) text += "; ";
        text += value.value + " " + value.meaning;
    }
    return text;
}

std::optional<std::string> outsideRangeText(const PinNote& pin, double value) {
    // A pin without a range gives no warning, whatever the value. Both ends are inside the range,
    // a fraction such as 0.5 fits 0..1, and NaN fails both comparisons and so gets the warning
    // text.
    if (!pin.valid) return std::nullopt;
    if (value >= pin.valid->lowest && value <= pin.valid->highest) return std::nullopt;
    std::string text = "is outside " + std::to_string(pin.valid->lowest) + ".." + std::to_string(pin.valid->highest);
    if (!pin.values.empty()) text += " (" + valueMeaningsText(pin) + ")";
    return text;
}

}  // namespace vorlane::host
