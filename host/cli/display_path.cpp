/*
 * Turns a path into the form shown to users by comparing it with the working folder.
 */
#include "host/cli/display_path.h"

namespace vorlane::host::cli {

std::string displayPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    const std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return path.string();
    const std::filesystem::path relative = full.lexically_relative(here);
    // Compares the whole first component, so a folder named "..data" still counts as inside.
    if (relative.empty() || *relative.begin() == "..") return full.string();
    return relative.string();
}

}  // namespace vorlane::host::cli
