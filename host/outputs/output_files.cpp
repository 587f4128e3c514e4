/*
 * Keeps a list of temporary files, one per output, until the run is ready to publish them.
 * reserve() refuses a bad target early, creates its temporary file and hands out the path for a
 * writer to open. commit() then renames the files in the order they were reserved and empties the
 * list. Writers must have finished with their files before commit() is called.
 */
#include "host/outputs/output_files.h"

#include <unistd.h>

#include <climits>

#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

// A name the system would refuse only at the final rename, after the whole render, is refused
// before anything runs.
void checkNameLength(const std::filesystem::path& folder, const std::filesystem::path& target) {
    // pathconf returns -1 on an error or when there is no fixed limit; the compile-time NAME_MAX
    // then stands in.
    long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (name_max <= 0) name_max = NAME_MAX;
    // The limit counts bytes, not characters: "é.wav" in UTF-8 is 5 characters but 6 bytes.
    const std::size_t name_bytes = target.filename().native().size();
    if (name_bytes > static_cast<std::size_t>(name_max))
        throw HostError("output \"" + target.string() + "\": its file name is " + std::to_string(name_bytes) +
                        " bytes long, longer than the " + std::to_string(name_max) + " the system allows");
    const std::size_t path_bytes = std::filesystem::absolute(target).native().size();
    // PATH_MAX includes the terminating null, so a path of exactly PATH_MAX bytes is already one
    // too long.
    if (path_bytes >= static_cast<std::size_t>(PATH_MAX))
        throw HostError("output \"" + target.string() + "\": its path is " + std::to_string(path_bytes) +
                        " bytes long, longer than the " + std::to_string(PATH_MAX - 1) + " the system allows");
}

}  // namespace

std::filesystem::path PendingFiles::reserve(const std::filesystem::path& target) {
    // A bare name such as "out.wav" has no parent path, and an empty path would fail the folder
    // test.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    // With an error code passed in, a path that cannot be examined yields false instead of a
    // filesystem exception, so the caller gets a HostError.
    if (!std::filesystem::is_directory(folder, error))
        throw HostError("output folder \"" + folder.string() + "\" (for \"" + target.string() + "\") does not exist");
    if (std::filesystem::is_directory(target, error)) throw HostError("output \"" + target.string() + "\" is a folder");
    checkNameLength(folder, target);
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
    for (vorlane::PendingFile& file : files_) {
        // Copied before the commit, so that the message does not depend on what commit() leaves in
        // the object.
        const std::string target = file.target();
        if (const std::error_code error = file.commit())
            throw HostError("cannot write \"" + target + "\": " + error.message());
    }
    // Reached only when no rename failed; from here temporaryPaths() returns an empty list.
    files_.clear();
}

void PendingFiles::removeStaleTemporaries() const {
    for (const vorlane::PendingFile& file : files_) vorlane::removeStaleTemporaries(file.target());
}

std::vector<std::string> PendingFiles::temporaryPaths() const {
    std::vector<std::string> paths;
    for (const vorlane::PendingFile& file : files_) paths.push_back(file.temporaryPath());
    return paths;
}

}  // namespace vorlane::host
