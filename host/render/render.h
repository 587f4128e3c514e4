#pragma once
// Running a patch offline and writing its outputs (what `vorlane render` and `validate` do).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorlane::host {

struct RenderOptions {
    std::filesystem::path plugin_folder;  // empty: the build's plug-in folder
    bool check_only = false;              // check the patch and its outputs, run nothing, write nothing
    // After every block: samples done of the total.
    std::function<void(int64_t done, int64_t total)> progress;
    // Problems that do not fail the render: a silent or clipping WAV, no outputs at all, a
    // value that looks like a mistake, a module path naming no file, a module that stopped.
    std::function<void(const std::string&)> warn;
};

// Throws HostError (naming the culprit) when the patch is bad or the render fails; nothing is
// written then. Returns the files written (with check_only: the files it would write).
std::vector<std::filesystem::path> renderPatch(const std::filesystem::path& patch_file, const RenderOptions& options);

}  // namespace vorlane::host
