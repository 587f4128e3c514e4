#include "host/output_files.h"

#include <unistd.h>

#include "host/host_error.h"

namespace vorlane::host {

PendingFiles::~PendingFiles() {
    if (committed_) return;
    std::error_code ignored;
    for (const auto& [temporary, target] : files_) std::filesystem::remove(temporary, ignored);
}

std::filesystem::path PendingFiles::reserve(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw HostError("output folder \"" + folder.string() + "\" (for \"" + target.string() + "\") does not exist");
    if (std::filesystem::is_directory(target, error)) throw HostError("output \"" + target.string() + "\" is a folder");
    for (const auto& [temporary, other] : files_)
        if (other == target) throw HostError("output \"" + target.string() + "\" is named twice");
    std::filesystem::path temporary = target;
    temporary += ".partial-" + std::to_string(getpid());
    files_.emplace_back(temporary, target);
    return temporary;
}

void PendingFiles::commit() {
    for (const auto& [temporary, target] : files_) {
        std::error_code error;
        std::filesystem::rename(temporary, target, error);
        if (error) throw HostError("cannot write \"" + target.string() + "\": " + error.message());
    }
    committed_ = true;
}

}  // namespace vorlane::host
