/*
 * Writes a module's description as aligned text: first the general lines, then one table for the
 * processing pins and, if there are any, a second one for the GUI pins. Both tables come from the
 * same routine, which fits the name column to the longest name of its own table.
 */
#include "host/info_command.h"

#include <algorithm>
#include <iomanip>

namespace vorlane::host {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Columns count characters, not bytes: UTF-8 continuation bytes take no column.
std::size_t columns(const std::string& text) {
    // A two-byte letter such as "é" has one lead byte and one continuation byte, so it counts as
    // 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// setw counts bytes and would pad such a name one column short, so names are padded here. A text
// that is too wide is returned uncut.
std::string padded(const std::string& text, std::size_t width) {
    const std::size_t used = columns(text);
    return used >= width ? text : text + std::string(width - used, ' ');
}

void printPins(std::ostream& out, const std::vector<PinInfo>& pins, bool gui) {
    // Starts at the width of the heading "name"; the 2 added per name is for its quotes. A longest
    // name of 7 characters gives 9, and the column gets one more as a gap.
    std::size_t name_width = 4;
    for (const PinInfo& pin : pins) name_width = std::max(name_width, columns(pin.name) + 2);
    out << "  " << std::left << std::setw(6) << "index" << std::setw(static_cast<int>(name_width) + 1) << "name"
        << std::setw(5) << "dir" << std::setw(17) << "datatype" << std::setw(10) << "default" << std::setw(7) << "flags"
        << "extra\n";
    for (const PinInfo& pin : pins) {
        const std::string datatype = std::to_string(pin.datatype) + " " + kindName(pin.kind);
        out << "  " << std::left << std::setw(6) << pin.index << padded(quoted(pin.name), name_width + 1)
            << std::setw(5)
            << (gui                              ? "gui"
                : pin.direction == Direction::In ? "in"
                                                 : "out")
            << std::setw(17) << datatype << std::setw(10) << quoted(pin.default_value) << std::setw(7) << pin.flags
            << pin.extra << "\n";
    }
}

}  // namespace

void printModuleInfo(std::ostream& out, const ModuleInfo& info) {
    out << "file:      " << info.file.string() << "\n";
    out << "interface: version " << info.version << "\n";
    out << "name:      " << quoted(info.name) << "\n";
    out << "id:        " << quoted(info.id) << "\n";
    out << "about:     " << quoted(info.about) << "\n";
    // Flags and panel words are printed for version 2 alone; other versions just say that a GUI
    // exists.
    if (info.version == 2) {
        out << "flags:     " << info.flags << "\n";
        if (info.has_panel) out << "panel:     words " << info.panel_words[0] << ", " << info.panel_words[1] << "\n";
    } else if (info.has_panel) {
        out << "GUI:       yes\n";
    }
    out << "pins (" << info.pins.size() << "):\n";
    printPins(out, info.pins, false);
    if (!info.gui_pins.empty()) {
        out << "GUI pins (" << info.gui_pins.size() << "):\n";
        printPins(out, info.gui_pins, true);
    }
}

}  // namespace vorlane::host
