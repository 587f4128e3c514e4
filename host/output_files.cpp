/*
 * Keeps a list of pending outputs, one for each target. reserve checks a target and hands out the
 * temporary path to write to; commit, called once the writing is done, moves them all into place.
 */
#include "host/output_files.h"

#include "host/host_error.h"

namespace vorlane::host {

std::filesystem::path PendingFiles::reserve(const std::filesystem::path& target) {
    // A bare name such as "out.wav" has an empty parent path, which would fail the folder test, so
    // the current folder stands in.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw HostError("output folder \"" + folder.string() + "\" (for \"" + target.string() + "\") does not exist");
    if (std::filesystem::is_directory(target, error)) throw HostError("output \"" + target.string() + "\" is a folder");
    // Two outputs with one target would replace each other at commit, so the second is refused
    // before anything is written.
    for (const vorlane::PendingFile& other : files_)
        if (std::filesystem::path(other.target()) == target)
            throw HostError("output \"" + target.string() + "\" is named twice");
    vorlane::PendingFile file = vorlane::PendingFile::create(target.string(), error);
    if (!file) throw HostError("cannot write \"" + target.string() + "\": " + error.message());
    file.closeStream();  // the writers open it by name
    files_.push_back(std::move(file));
    return files_.back().temporaryPath();
}

void PendingFiles::commit() {
    // Moves the files in the order they were reserved and stops at the first failure; the list is
    // emptied only when all have moved.
    for (vorlane::PendingFile& file : files_) {
        const std::string target = file.target();
        if (const std::error_code error = file.commit())
            throw HostError("cannot write \"" + target + "\": " + error.message());
    }
    files_.clear();
}

}  // namespace vorlane::host
