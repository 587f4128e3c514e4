#pragma once
// The plug-in folder of the running `vorlane`, found from where the program lies: installed,
// <prefix>/bin/vorlane uses <prefix>/lib/vorlane/plugins; in a build tree,
// build/<name>/host/vorlane uses build/<name>/plugins.
#include <filesystem>

namespace vorlane::host::cli {

std::filesystem::path pluginFolderBesideProgram();

}  // namespace vorlane::host::cli
