#pragma once
// Output files that appear complete or not at all: each is written under a temporary name
// beside its target and renamed over it only when every output of the run is done.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::host {

class PendingFiles {
public:
    PendingFiles() = default;
    ~PendingFiles();  // removes whatever was not committed
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // A temporary path for `target` (checked: its folder exists).
    std::filesystem::path reserve(const std::filesystem::path& target);
    // Renames every temporary file over its target. Throws HostError when one cannot be moved.
    void commit();

private:
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files_;  // temporary, target
    bool committed_ = false;
};

}  // namespace vorlane::host
