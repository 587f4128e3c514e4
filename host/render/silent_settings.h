#pragma once
// Why an output may be silent, when the patch shows it: the settings upstream of the output that
// hold a module quiet whatever reaches it ("QZ-DIST5" with "Gain" or "Level" left at 0).
#include <string>
#include <vector>

#include "host/api/host.h"
#include "host/patch/patch.h"

namespace vorlane::host {

// "dist.Gain", "dist.Level", ...: the pins of instances that feed `output` (through the patch's
// wires) whose notes say a 0 silences the module, and that hold a 0 no wire or event changes.
std::vector<std::string> silencingSettings(const Patch& patch, Host& host, const PatchOutput& output);

}  // namespace vorlane::host
