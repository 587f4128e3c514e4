#include "host/pins/module_info.h"

namespace vorlane::host {

const char* kindName(PinKind kind) {
    switch (kind) {
        case PinKind::Audio: return "audio";
        case PinKind::Float: return "float";
        case PinKind::Enum: return "enumeration";
        case PinKind::Text: return "text";
        case PinKind::Midi: return "MIDI";
        case PinKind::Integer: return "integer";
        case PinKind::Blob: return "blob";
    }
    return "?";
}

namespace {
bool isNumber(PinKind kind) { return kind == PinKind::Float || kind == PinKind::Enum || kind == PinKind::Integer; }
}  // namespace

bool kindsCompatible(PinKind out, PinKind in) {
    if (isNumber(out) && isNumber(in)) return true;
    return out == in;
}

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
