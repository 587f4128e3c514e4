#pragma once
// Writes the bundle's description: manifest.ttl and one .ttl per plug-in, from the port tables
// and the pin tables of the modules in the bundle's module folder (read through the host).
#include <filesystem>

namespace vorlane::lv2 {

// Throws HostError when a table names a pin the module lacks or of the wrong kind.
void writeBundleDescription(const std::filesystem::path& bundle);

}  // namespace vorlane::lv2
