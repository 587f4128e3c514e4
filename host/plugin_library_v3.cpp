/*
 * Refuses a version-3 module with a HostError naming its file, before any description of it is
 * read.
 */
#include "host/plugin_library_v3.h"

#include "host/host_error.h"
#include "host/plugin_library.h"

namespace vorlane::host {

void releaseFactory(gmpi::IMpFactory*) {}

void PluginLibrary::readVersion3() {
    throw HostError("plug-in \"" + info_.file.string() + "\": version-3 modules are not supported yet");
}

}  // namespace vorlane::host
