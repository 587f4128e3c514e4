// `vorlane info MODULE...`: what each module says about itself (plug-ins and built-ins) —
// interface version, names, about text and the pin table (and the GUI pins of a version-3
// module).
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
#include "host/text/readable_number.h"

namespace vorlane::host::cli {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Columns count characters, not bytes: UTF-8 continuation bytes take no column.
std::size_t columns(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string padded(const std::string& text, std::size_t width) {
    const std::size_t used = columns(text);
    return used >= width ? text : text + std::string(width - used, ' ');
}

// Built-in pins have no interface datatype code: their kind alone.
std::string datatypeText(const PinInfo& pin, int version) {
    return version == 0 ? kindName(pin.kind) : std::to_string(pin.datatype) + " " + kindName(pin.kind);
}

// A pin's default as a user reads it: an audio default both as the sample value a patch
// takes and in volts ("0.5 (5 V)"); any other default as its quoted text.
std::string defaultText(const PinInfo& pin) {
    if (pin.kind != PinKind::kAudio) return quoted(pin.default_value);
    const double volts = std::strtod(pin.default_value.c_str(), nullptr);
    return readableNumber(volts * kSamplePerVolt) + " (" + readableNumber(volts) + " V)";
}

void printPins(std::ostream& out, const std::vector<PinInfo>& pins, bool gui, int version) {
    std::size_t name_width = 4;
    std::size_t default_width = 7;
    for (const PinInfo& pin : pins) {
        name_width = std::max(name_width, columns(pin.name) + 2);
        default_width = std::max(default_width, columns(defaultText(pin)));
    }
    const auto line = [&out](std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);  // no trailing blanks when the last column is empty
        out << text << "\n";
    };
    line("  " + padded("index", 6) + padded("name", name_width + 1) + padded("dir", 5) + padded("datatype", 17) +
         padded("default", default_width + 2) + padded("flags", 7) + "extra");
    for (const PinInfo& pin : pins) {
        const std::string direction = gui ? "gui" : pin.direction == Direction::kIn ? "in" : "out";
        line("  " + padded(std::to_string(pin.index), 6) + padded(quoted(pin.name), name_width + 1) +
             padded(direction, 5) + padded(datatypeText(pin, version), 17) +
             padded(defaultText(pin), default_width + 2) + padded(std::to_string(pin.flags), 7) + pin.extra);
    }
}

bool hasKind(const ModuleInfo& info, PinKind kind) {
    return std::any_of(info.pins.begin(), info.pins.end(), [kind](const PinInfo& pin) { return pin.kind == kind; });
}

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
    if (info.version == 2) {
        out << "flags:     " << info.flags << "\n";
        if (info.has_panel) out << "panel:     words " << info.panel_words[0] << ", " << info.panel_words[1] << "\n";
    } else if (info.has_panel) {
        out << "GUI:       yes\n";
    }
    out << "pins (" << info.pins.size() << "):\n";
    printPins(out, info.pins, false, info.version);
    if (!info.gui_pins.empty()) {
        out << "GUI pins (" << info.gui_pins.size() << "):\n";
        printPins(out, info.gui_pins, true, info.version);
    }
    if (hasKind(info, PinKind::kAudio))
        out << "audio: a sample value of 0.1 is 1 V (a patch takes 0.5 or \"5 V\"); pitch 1 V per octave, "
               "5 V = 440 Hz\n";
    if (hasKind(info, PinKind::kInteger)) out << "integer: a patch takes a whole number\n";
    if (hasKind(info, PinKind::kMidi))
        out << "MIDI: a patch event carries one message, 1 to 3 bytes with the status byte first ([144, 60, 100]); "
               "the log shows it as hex bytes\n";
    if (hasKind(info, PinKind::kBlob))
        out << "blob: a patch takes a list of bytes ([1, 2, 3]); the log shows hex bytes\n";
}

}  // namespace

Subcommand addInfoCommand(CLI::App& app, const CommonOptions& common) {
    auto modules = std::make_shared<std::vector<std::string>>();
    CLI::App* info = app.add_subcommand("info", "print a module's interface version, names, about text and pin table");
    info->add_option("MODULE", *modules, "module name or id, built-in name, or plug-in file")->required();
    return {info, [&common, modules] {
                PluginFolder folder(common.plugin_folder);
                bool first = true;
                for (const std::string& module : *modules) {
                    if (!first) std::cout << "\n";
                    first = false;
                    if (const BuiltinModule* builtin = findBuiltin(module)) {
                        printModuleInfo(std::cout, builtin->info);
                    } else if (module == voiceSectionInfo().name) {
                        printModuleInfo(std::cout, voiceSectionInfo());
                        std::cout << "outputs: one audio output per name of the section's \"sums\"; every voice "
                                     "has a \"voice note\" instance named \"note\"\n";
                    } else if (module == voiceNoteInfo().name) {
                        printModuleInfo(std::cout, voiceNoteInfo());
                    } else {
                        printModuleInfo(std::cout, folder.find(module, builtinNames())->info());
                    }
                }
            }};
}

}  // namespace vorlane::host::cli
