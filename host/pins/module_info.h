#pragma once
// What the host knows about a module: its names and its pin table, for both interface versions.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::host {

enum class PinKind { kAudio, kFloat, kEnum, kText, kMidi, kInteger, kBlob };
enum class Direction { kIn, kOut };

const char* kindName(PinKind kind);

// Kinds that can be wired to each other: audio with audio; float, enumeration and integer
// among themselves (converted); text with text; blob with blob; MIDI with MIDI.
bool kindsCompatible(PinKind out, PinKind in);

struct PinInfo {
    int index = 0;
    std::string name;
    Direction direction = Direction::kIn;
    PinKind kind = PinKind::kFloat;
    int datatype = 0;  // the raw datatype code of the interface (v2 0/1/5/6, v3 1/2/5/8/10)
    std::string default_value;
    std::string extra;  // v2 extra text (enum list, range, file extension)
    int flags = 0;
    bool has_variable = true;  // v2 panel-only pins have none
    bool isFileName() const { return kind == PinKind::kText && (flags & 16) != 0; }
};

struct ModuleInfo {
    int version = 0;  // 2, 3, or 0 for the host's built-in sources
    std::string name;
    std::string id;
    std::string about;
    std::filesystem::path file;
    std::vector<PinInfo> pins;      // processing side
    std::vector<PinInfo> gui_pins;  // version-3 GUI side
    bool has_panel = false;         // v2: a panel object; v3: a GUI object
    int flags = 0;
    int panel_words[2] = {0, 0};

    const PinInfo* findPin(const std::string& pin_name) const;
    const PinInfo* findGuiPin(const std::string& pin_name) const;
};

}  // namespace vorlane::host
