#pragma once
// A module's pins as the module reference shows them: a Markdown table of name, direction,
// meaning, unit, range and the default exactly as the module reports it.
#include <string>

#include "host/pins/module_info.h"
#include "host/reference/module_notes.h"

namespace vorlane::host {

// A pin's default as a user reads it: an audio default both as the sample value a patch
// takes and in volts ("0.5 (5 V)"); any other default as its quoted text.
std::string shownDefault(const PinInfo& pin);

// The table of the processing pins, then (if any) that of the panel pins; `note` may be null.
std::string pinTableMarkdown(const ModuleInfo& info, const ModuleNote* note);

}  // namespace vorlane::host
