#pragma once
// Which form of value a pin takes, by its kind: one rule for values from a patch and from the
// host's callers alike. A text pin takes a text, a MIDI or blob pin a list of bytes, every other
// pin (audio, float, enumeration, integer) a number. How a patch may write a number (volts, an
// enumeration's entry names, whole numbers) is the patch reader's part (host/patch/patch_values.h).
#include <string>

#include "host/pins/module_info.h"
#include "host/pins/pin_value.h"

namespace vorlane::host {

enum class ValueForm { kNumber, kText, kBytes };

ValueForm valueForm(PinKind kind);

// Throws HostError "<where> takes a text (text)" ("a list of bytes (MIDI)", "a number (float)"
// …) when a value of the form `given` does not fit a pin of `kind`.
void checkValueFits(const std::string& where, PinKind kind, ValueForm given);
// The same for a value as it is carried: text or bytes give its form; a value with neither (a
// number, or an empty text or list) fits every pin.
void checkValueFits(const std::string& where, PinKind kind, const PinValue& value);

}  // namespace vorlane::host
