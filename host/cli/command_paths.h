#pragma once
// Paths as the command finds and shows them.
#include <filesystem>
#include <string>

namespace vorlane::host::cli {

// Relative to the working folder when the path lies inside it ("out/two-notes.wav"), absolute
// otherwise.
std::string displayPath(const std::filesystem::path& path);

// The plug-in folder of the running `vorlane`, found from where the program lies: installed,
// <prefix>/bin/vorlane uses <prefix>/lib/vorlane/plugins; in a build tree,
// build/<name>/host/vorlane uses build/<name>/plugins.
std::filesystem::path pluginFolderBesideProgram();

}  // namespace vorlane::host::cli
