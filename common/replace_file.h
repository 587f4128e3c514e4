#pragma once
// Files that appear complete or not at all. The content goes into a new temporary file in the
// target's folder, under a short name of its own (".<prefix>-<pid>-<n>.tmp", so it fits the
// folder even when the target's name is as long as a name may be); once it is completely written
// and closed it is renamed over the target. The target's name is never opened for writing: an
// earlier file of that name stays whole until the rename replaces it, and stays as it was when
// anything fails, in which case the temporary file is removed again.
//
//   std::error_code error = vorlane::replaceFileWith(path, floats, count * sizeof(float));
//
//   vorlane::PendingFile file = vorlane::PendingFile::create(path, error);  // several steps
//   if (file && file.write(header, size)) error = file.commit();
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlane {

enum class FileMode { kBinary, kText };

class PendingFile {
public:
    PendingFile() = default;  // holds no file
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();  // discards what was not committed

    // Creates the temporary file for `target` (readable and writable as the umask allows) and
    // opens it for writing. On failure the result holds no file and `error` says why: an empty
    // name, a name holding a NUL byte, a target that is a folder, a folder that does not exist or
    // cannot be written.
    static PendingFile create(std::string_view target, std::error_code& error, FileMode mode = FileMode::kBinary);

    explicit operator bool() const { return !temporary_.empty(); }
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

    // The open stream; null once closed (or when the object holds no file).
    std::FILE* stream() const { return stream_; }
    // Appends `bytes` bytes; false when they were not all written (the failure sticks: commit fails).
    bool write(const void* data, std::size_t bytes);
    // Marks the content as failed: commit will refuse to replace the target.
    void fail() { failed_ = true; }
    // Closes the stream now, for writers that open the temporary file by its name themselves.
    // Its result is kept for commit.
    void closeStream();

    // Closes the stream and renames the temporary file over the target. On any failure (a write,
    // the close or the rename) the temporary file is removed, the target left as it was, and the
    // error returned. The object holds no file afterwards.
    std::error_code commit();
    // Removes the temporary file without touching the target.
    void discard();

private:
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
    std::error_code close_error_;
};

// Replaces `target` with what `write_content` writes into the stream it is given; the content
// counts as failed when it returns false.
std::error_code replaceFile(std::string_view target, const std::function<bool(std::FILE*)>& write_content,
                            FileMode mode = FileMode::kBinary);

// Replaces `target` with `bytes` bytes from `data`.
std::error_code replaceFileWith(std::string_view target, const void* data, std::size_t bytes,
                                FileMode mode = FileMode::kBinary);

// The name of a temporary file for `target`: in the target's folder, short whatever the target's
// length. `serial` tells names of one process apart.
std::string temporaryNameFor(std::string_view target, unsigned long process, unsigned serial);

// Removes the temporary files that processes no longer running left for `target` (a writer
// killed before it could clean up): regular files in the target's folder named as
// temporaryNameFor(target, process, serial) names them, whose process is gone. Temporary files of
// running processes, this one included, stay. Returns how many were removed.
int removeStaleTemporaries(std::string_view target);

}  // namespace vorlane
