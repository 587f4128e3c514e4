#pragma once
// The host's own sources, usable as instances without a plug-in file:
//   "signal": pins "Shape" (sine, saw, square, noise, constant), "Frequency" (Hz), "Level";
//   "wav-in": pins "File" (a WAV file, read whole at start), "Channel" (0 = first);
// each streams on its audio output "Out".
#include <memory>
#include <string>

#include "host/instance.h"

namespace vorlane::host {

bool isBuiltinSource(const std::string& module);
const ModuleInfo& builtinInfo(const std::string& module);
std::unique_ptr<Instance> makeBuiltinSource(Engine& engine, const std::string& name, const std::string& module);

// Checks a shape name ("sine", ...); false for anything else.
bool isSignalShape(const std::string& shape);

}  // namespace vorlane::host
