/*
 * Builds a Markdown table from a module's pin descriptions, matched by pin name with the notes
 * when there are some. Names, notes and defaults pass through cell(), so missing text becomes a
 * dash and a row keeps its six columns. The same row builder serves the processing pins and then,
 * under a heading of their own, the panel pins.
 */
#include "host/reference/pin_table_markdown.h"

#include <cstdlib>

#include "host/pins/pin_defaults.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

namespace {

// A cell may not hold a pipe or a line break.
std::string cell(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '|')
            escaped += "\\|";
        else if (c == '\n')
            escaped += ' ';
        else
            escaped += c;
    }
    return escaped.empty() ? "–" : escaped;
}

// Meaning and value list are joined first and escaped together, so a pipe inside a value cannot
// split the row.
std::string meaningCell(const PinNote* note) {
    if (note == nullptr) return cell("");
    std::string text = note->meaning;
    if (!note->values.empty()) text += ": " + valueMeaningsText(*note);
    return cell(text);
}

void appendTable(std::string& out, const std::vector<PinInfo>& pins, const ModuleNote* note, bool gui) {
    out += "| pin | dir | meaning | unit | range | default |\n|---|---|---|---|---|---|\n";
    for (const PinInfo& pin : pins) {
        const PinNote* pin_note = note == nullptr ? nullptr : findPinNote(*note, pin.name);
        const std::string direction = gui ? "panel" : pin.direction == Direction::kIn ? "in" : "out";
        // A processing output gets a dash as its default; a panel pin shows its default whatever
        // its direction.
        out += "| \"" + cell(pin.name) + "\" | " + direction + " | " + meaningCell(pin_note) + " | " +
               cell(pin_note ? pin_note->unit : "") + " | " + cell(pin_note ? pin_note->range : "") + " | " +
               cell(pin.direction == Direction::kOut && !gui ? "" : shownDefault(pin)) + " |\n";
    }
}

}  // namespace

std::string shownDefault(const PinInfo& pin) {
    // An empty default still shows as a pair of quotes, which keeps it apart from the dash.
    if (pin.kind != PinKind::kAudio) return "\"" + pin.default_value + "\"";
    // Text that does not begin with a number reads as 0 volts.
    const double volts = std::strtod(pin.default_value.c_str(), nullptr);
    return readableNumber(volts * kSamplePerVolt) + " (" + readableNumber(volts) + " V)";
}

std::string pinTableMarkdown(const ModuleInfo& info, const ModuleNote* note) {
    std::string out;
    appendTable(out, info.pins, note, false);
    if (!info.gui_pins.empty()) {
        out += "\nPanel pins:\n\n";
        appendTable(out, info.gui_pins, note, true);
    }
    return out;
}

}  // namespace vorlane::host
