#pragma once
// Random values for every kind of input: ordinary ones (finite, what a patch could hold) and
// hostile ones (NaN, infinities, denormals, huge numbers, out-of-list enumerations, empty and
// overlong texts, random MIDI and blobs).
#include "host/check/check_random.h"
#include "host/pins/module_info.h"
#include "host/pins/pin_value.h"

namespace vorlane::host::check {

// `hostile`: the number may be non-finite or huge (audio constants and float pins).
PinValue randomValue(const PinInfo& pin, Random& random, bool hostile);

}  // namespace vorlane::host::check
