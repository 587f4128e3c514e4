/*
 * Turns a pin's default text into its starting value; MIDI and blob pins start with no bytes.
 */
#include "host/pins/pin_defaults.h"

#include <cstdlib>

namespace vorlane::host {

PinValue defaultValue(const PinInfo& pin) {
    PinValue value;
    switch (pin.kind) {
        case PinKind::kText: value.text = pin.default_value; break;
        case PinKind::kMidi:
        case PinKind::kBlob: break;
        // "5" gives 5 * 0.1 = 0.5; text that starts with no number gives 0.
        case PinKind::kAudio: value.number = std::strtod(pin.default_value.c_str(), nullptr) * kSamplePerVolt; break;
        default: value.number = std::strtod(pin.default_value.c_str(), nullptr); break;
    }
    return value;
}

}  // namespace vorlane::host
