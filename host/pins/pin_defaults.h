#pragma once
// A pin's value before anything sets it, from its default text. Audio defaults are written
// in volts, as module authors state them ("5" is 5 V); the buffer holds 0.1 per volt.
#include "host/pins/module_info.h"
#include "host/pins/pin_value.h"

namespace vorlane::host {

inline constexpr double kSamplePerVolt = 0.1;

PinValue defaultValue(const PinInfo& pin);

}  // namespace vorlane::host
