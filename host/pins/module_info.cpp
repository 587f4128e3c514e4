/*
 * Supplies the words for pin kinds, the rule for wiring them together, and the search for a pin by
 * name.
 */
#include "host/pins/module_info.h"

namespace vorlane::host {

const char* kindName(PinKind kind) {
    switch (kind) {
        case PinKind::kAudio: return "audio";
        case PinKind::kFloat: return "float";
        case PinKind::kEnum: return "enumeration";
        case PinKind::kText: return "text";
        case PinKind::kMidi: return "MIDI";
        case PinKind::kInteger: return "integer";
        case PinKind::kBlob: return "blob";
    }
    return "?";
}

namespace {
bool isNumber(PinKind kind) { return kind == PinKind::kFloat || kind == PinKind::kEnum || kind == PinKind::kInteger; }
}  // namespace

// Any two number kinds match, so a float output may drive an enumeration; audio is not among them
// and matches only itself.
bool kindsCompatible(PinKind out, PinKind in) {
    if (isNumber(out) && isNumber(in)) return true;
    return out == in;
}

// Exact comparison; of two pins with one name the first wins. The pointer leads into `pins`, so
// changing that vector can invalidate it.
const PinInfo* ModuleInfo::findPin(const std::string& pin_name) const {
    for (const PinInfo& pin : pins)
        if (pin.name == pin_name) return &pin;
    return nullptr;
}

const PinInfo* ModuleInfo::findGuiPin(const std::string& pin_name) const {
    for (const PinInfo& pin : gui_pins)
        if (pin.name == pin_name) return &pin;
    return nullptr;
}

}  // namespace vorlane::host
