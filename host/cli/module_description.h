#pragma once
// What `vorlane info` prints about a module: interface version, names, about text and the pin
// table (and the GUI pins of a version-3 module), for plug-ins and built-ins alike.
#include <ostream>

#include "host/pins/module_info.h"

namespace vorlane::host::cli {

void printModuleInfo(std::ostream& out, const ModuleInfo& info);

// A pin's default as a user reads it: an audio default both as the sample value a patch
// takes and in volts ("0.5 (5 V)"); any other default as its quoted text.
std::string defaultText(const PinInfo& pin);

}  // namespace vorlane::host::cli
