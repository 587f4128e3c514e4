#pragma once
// Output files that appear complete or not at all: each is written under a temporary name in
// its target's folder (common/replace_file.h) and renamed over it only when every output of
// the run is done.
#include <filesystem>
#include <string>
#include <vector>

#include <sndfile.h>

#include "common/replace_file.h"

namespace vorlane::host {

class PendingFiles {
public:
    PendingFiles() = default;
    ~PendingFiles() = default;  // removes whatever was not committed
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // Creates the temporary file for `target` (checked: its folder exists) and returns its path,
    // for a writer to open by name.
    std::filesystem::path reserve(const std::filesystem::path& target);
    // Renames every temporary file over its target. Throws HostError when one cannot be moved.
    void commit();
    // Removes what earlier runs, killed before they could clean up, left for these targets.
    void removeStaleTemporaries() const;
    // The temporary files not yet committed.
    std::vector<std::string> temporaryPaths() const;

private:
    std::vector<vorlane::PendingFile> files_;
};

}  // namespace vorlane::host
