// `vorlane info MODULE...`: what each module says about itself (plug-ins and built-ins) —
// interface version, names, about text and the pin table (and the GUI pins of a version-3
// module) — and what its notes add: its purpose, how it sleeps, what each pin does.
// `--markdown` prints the module reference's pin table instead.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>

#include "host/builtins/registry.h"
#include "host/cli/command_paths.h"
#include "host/cli/commands.h"
#include "host/engine/voice_section_info.h"
#include "host/pins/pin_defaults.h"
#include "host/plugins/plugin_folder.h"
#include "host/reference/module_notes.h"
#include "host/reference/pin_table_markdown.h"
#include "host/text/readable_number.h"

namespace vorlane::host::cli {

namespace {

// The quotes take two columns, so every width measured from a bare name adds 2 before it is used
// to pad the quoted one.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Columns count characters, not bytes: UTF-8 continuation bytes take no column.
std::size_t columns(const std::string& text) {
    // A continuation byte has 10 as its top two bits, so masking with 0xC0 leaves 0x80. "é" is the
    // bytes C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, giving one column.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Pads on the right and never cuts. Text as wide as the column or wider comes back unchanged,
// which also keeps the unsigned subtraction from wrapping to a huge count.
std::string padded(const std::string& text, std::size_t width) {
    const std::size_t used = columns(text);
    return used >= width ? text : text + std::string(width - used, ' ');
}

// Built-in pins have no interface datatype code: their kind alone.
std::string datatypeText(const PinInfo& pin, int version) {
    return version == 0 ? kindName(pin.kind) : std::to_string(pin.datatype) + " " + kindName(pin.kind);
}

// Works in two passes, since the column widths depend on every pin: the first finds the widest
// name and default, the second prints the rows.
void printPins(std::ostream& out, const std::vector<PinInfo>& pins, bool gui, int version) {
    // The widths start at the lengths of the headings "name" and "default", so the header fits
    // even when there are no pins.
    std::size_t name_width = 4;
    std::size_t default_width = 7;
    for (const PinInfo& pin : pins) {
        // The 2 is for the quotes. A longest name of "Gain" gives 6, and padding to name_width + 1
        // leaves one blank after it.
        name_width = std::max(name_width, columns(pin.name) + 2);
        default_width = std::max(default_width, columns(shownDefault(pin)));
    }
    const auto line = [&out](std::string text) {
        // For a line of blanks alone, find_last_not_of returns npos; adding 1 wraps to 0 and the
        // whole text is erased.
        text.erase(text.find_last_not_of(' ') + 1);  // no trailing blanks when the last column is empty
        out << text << "\n";
    };
    // The header uses the same widths as the rows below; a width changed in one must change in the
    // other or the columns drift apart.
    line("  " + padded("index", 6) + padded("name", name_width + 1) + padded("dir", 5) + padded("datatype", 17) +
         padded("default", default_width + 2) + padded("flags", 7) + "extra");
    for (const PinInfo& pin : pins) {
        // For GUI pins the direction field is not consulted: the table shows "gui" whatever it
        // holds.
        const std::string direction = gui ? "gui" : pin.direction == Direction::kIn ? "in" : "out";
        line("  " + padded(std::to_string(pin.index), 6) + padded(quoted(pin.name), name_width + 1) +
             padded(direction, 5) + padded(datatypeText(pin, version), 17) +
             padded(shownDefault(pin), default_width + 2) + padded(std::to_string(pin.flags), 7) + pin.extra);
    }
}

// What the pins do, from the module's notes: one line a pin, the meanings of its values below.
void printPinMeanings(std::ostream& out, const ModuleNote& note, const std::vector<PinInfo>& pins) {
    // Pins without a note are skipped when printing but still count towards the width, so the
    // meanings may start further right than the printed names need.
    std::size_t name_width = 4;
    for (const PinInfo& pin : pins) name_width = std::max(name_width, columns(pin.name) + 2);
    for (const PinInfo& pin : pins) {
        const PinNote* pin_note = findPinNote(note, pin.name);
        if (pin_note == nullptr) continue;
        std::string line = "  " + padded(quoted(pin.name), name_width + 1) + pin_note->meaning;
        if (!pin_note->unit.empty() || !pin_note->range.empty()) {
            // Unit and range share one bracket, with "; " only when both are present: unit "V" and
            // range "0 to 10" give "[V; 0 to 10]", either alone stands without a separator.
            std::string detail = pin_note->unit;
            if (!pin_note->range.empty()) detail += (detail.empty() ? "" : "; ") + pin_note->range;
            line += " [" + detail + "]";
        }
        out << line << "\n";
        // Meanings start at column name_width + 3 and these values at name_width + 5, so they sit
        // two columns further in, under the meaning they belong to.
        for (const ValueMeaning& value : pin_note->values)
            out << "  " << std::string(name_width + 3, ' ') << padded(value.value, 6) << value.meaning << "\n";
    }
}

// Looks at the ordinary pins only, so a kind found solely among the GUI pins brings up no hint at
// the end of the report.
bool hasKind(const ModuleInfo& info, PinKind kind) {
    return std::any_of(info.pins.begin(), info.pins.end(), [kind](const PinInfo& pin) { return pin.kind == kind; });
}

// Version 0 marks a built-in, which has no file to show. The version also decides how flags and
// panel appear further down.
void printModuleInfo(std::ostream& out, const ModuleInfo& info) {
    if (info.version == 0) {
        out << "file:      (built into vorlane)\n";
        out << "interface: built-in\n";
    } else {
        out << "file:      " << displayPath(info.file) << "\n";
        out << "interface: version " << info.version << "\n";
    }
    out << "name:      " << quoted(info.name) << "\n";
    out << "id:        " << quoted(info.id) << "\n";
    out << "about:     " << quoted(info.about) << "\n";
    // Looked up by id, not name. A null note leaves out the purpose, the sleep text and the pin
    // meanings; the rest still prints.
    const ModuleNote* note = findModuleNote(info.id);
    if (note != nullptr) {
        out << "purpose:   " << note->purpose << "\n";
        out << "sleeps:    " << note->sleeps << "\n";
    }
    // Only version 2 shows its flags and panel words as numbers; for any other version a panel is
    // reported as a plain yes.
    if (info.version == 2) {
        out << "flags:     " << info.flags << "\n";
        if (info.has_panel) out << "panel:     words " << info.panel_words[0] << ", " << info.panel_words[1] << "\n";
    } else if (info.has_panel) {
        out << "GUI:       yes\n";
    }
    out << "pins (" << info.pins.size() << "):\n";
    printPins(out, info.pins, false, info.version);
    // Unlike the ordinary pins, whose heading appears even with a count of 0, this section is
    // dropped when empty.
    if (!info.gui_pins.empty()) {
        out << "GUI pins (" << info.gui_pins.size() << "):\n";
        printPins(out, info.gui_pins, true, info.version);
    }
    if (note != nullptr) {
        out << "what the pins do:\n";
        printPinMeanings(out, *note, info.pins);
        printPinMeanings(out, *note, info.gui_pins);
    }
    // The closing hints explain how a patch writes each kind of value, once per kind however many
    // pins have it.
    if (hasKind(info, PinKind::kAudio))
        out << "audio: a sample value of 0.1 is 1 V (a patch takes 0.5 or \"5 V\"); pitch 1 V per octave, "
               "5 V = 440 Hz\n";
    if (hasKind(info, PinKind::kInteger)) out << "integer: a patch takes a whole number\n";
    if (hasKind(info, PinKind::kMidi))
        out << "MIDI: a patch event carries one message, 1 to 3 bytes with the status byte first ([144, 60, 100]), "
               "or system exclusive, 240 ... 247; the log shows it as hex bytes\n";
    if (hasKind(info, PinKind::kBlob))
        out << "blob: a patch takes a list of bytes ([1, 2, 3]); the log shows hex bytes\n";
}

}  // namespace

Subcommand addInfoCommand(CLI::App& app, const CommonOptions& common) {
    // The parser writes into this vector after the function has returned. The returned closure
    // holds a copy of the pointer, which keeps the storage alive until the command runs.
    auto modules = std::make_shared<std::vector<std::string>>();
    CLI::App* info = app.add_subcommand("info", "print a module's interface version, names, about text and pin table");
    info->add_option("MODULE", *modules, "module name or id, built-in name, or plug-in file")->required();
    auto markdown = std::make_shared<bool>(false);
    info->add_flag("--markdown", *markdown, "print the module reference's pin table (Markdown) instead");
    // The common options are captured by reference because parsing fills them later; they must
    // outlive the returned closure.
    return {info, [&common, modules, markdown] {
                PluginFolder folder(common.plugin_folder);
                bool first = true;
                for (const std::string& module : *modules) {
                    if (!first) std::cout << "\n";
                    first = false;
                    if (*markdown) {
                        const BuiltinModule* builtin = findBuiltin(module);
                        // Built-ins are tried first, so the folder is searched only when no
                        // built-in matches.
                        const ModuleInfo described =
                            builtin ? builtin->info : folder.find(module, builtinNames())->info();
                        std::cout << pinTableMarkdown(described, findModuleNote(described.id));
                    } else if (const BuiltinModule* builtin = findBuiltin(module)) {
                        printModuleInfo(std::cout, builtin->info);
                    } else if (module == voiceSectionInfo().name) {
                        printModuleInfo(std::cout, voiceSectionInfo());
                        std::cout << "outputs: one audio output per name of the section's \"sums\"; every voice "
                                     "has a \"voice note\" instance named \"note\"\n";
                    } else if (module == voiceNoteInfo().name) {
                        printModuleInfo(std::cout, voiceNoteInfo());
                    } else {
                        // The folder comes last: a plug-in named like a built-in or one of the two
                        // voice modules is not reached by that name.
                        printModuleInfo(std::cout, folder.find(module, builtinNames())->info());
                    }
                }
            }};
}

}  // namespace vorlane::host::cli
