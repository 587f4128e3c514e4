#pragma once
// `vorlane render`: runs a patch offline and writes its outputs.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::host {

struct RenderOptions {
    std::filesystem::path plugin_folder;  // empty: the build's plug-in folder
    bool progress = true;                 // a bar on a terminal for renders longer than ~1 s
    bool check_only = false;              // check the patch and its outputs, run nothing, write nothing
};

// Throws HostError (naming the culprit) when the patch is bad; nothing is written then.
// Returns the files written (with check_only: the files it would write).
std::vector<std::filesystem::path> renderPatch(const std::filesystem::path& patch_file, const RenderOptions& options);

}  // namespace vorlane::host
