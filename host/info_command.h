#pragma once
// `vorlane info`: what a plug-in says about itself.
#include <ostream>

#include "host/module_info.h"

namespace vorlane::host {

// Interface version, name and id, about text and the pin table (and the GUI pins of a
// version-3 module), as readable text.
void printModuleInfo(std::ostream& out, const ModuleInfo& info);

}  // namespace vorlane::host
