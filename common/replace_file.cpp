/*
 * Writes content to an exclusively created temporary beside the target, then renames it into place
 * or removes it on failure. A PendingFile owns a file while temporary_ is non-empty; failed_ and
 * close_error_ gather trouble from write, fail and closeStream until commit looks at them.
 * replaceFile and replaceFileWith run create, write and commit in one call. temporaryNameFor
 * builds the names that removeStaleTemporaries later takes apart to find the process that made
 * them.
 */
#include "common/replace_file.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "common/process_id.h"

namespace vorlane {
namespace {

constexpr std::size_t kPrefixMax = 16;
constexpr int kCreateAttempts = 100;

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool isPlainNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Callers set errno to 0 before the library call, so no leftover value is reported; the fallback
// covers a failure that sets none.
std::error_code lastError(std::errc fallback) {
    return errno != 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(fallback);
}

// Where the target's name starts (after its folder part).
std::size_t nameStart(std::string_view target) {
    std::size_t name_start = target.size();
    while (name_start > 0 && !isSeparator(target[name_start - 1])) --name_start;
    // "waves/a.qzw" gives 6, a name without a folder 0, and a target ending in a separator its
    // full size.
    return name_start;
}

// The temporary file shows whose it is by the first plain characters of the target's name.
std::string temporaryPrefix(std::string_view target) {
    std::string prefix;
    for (std::size_t i = nameStart(target); i < target.size() && prefix.size() < kPrefixMax; ++i) {
        if (!isPlainNameCharacter(target[i])) break;
        prefix += target[i];
    }
    return prefix.empty() ? std::string("vorlane") : prefix;
}

// Reads the decimal number at the start of `text` into `value` and drops it; false when there is
// none or it is too long to be a process id or serial.
bool takeNumber(std::string_view& text, unsigned long& value) {
    std::size_t digits = 0;
    value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        // A nineteenth digit refuses the number and leaves `text` unshortened.
        if (digits == 18) return false;
        value = value * 10 + static_cast<unsigned long>(text[digits] - '0');
        ++digits;
    }
    text.remove_prefix(digits);
    return digits > 0;
}

// The process of a name made by temporaryNameFor for a target of this prefix, or nothing.
bool processOfTemporary(std::string_view name, const std::string& prefix, unsigned long& process) {
    const std::string start = "." + prefix + "-";
    if (name.substr(0, start.size()) != start) return false;
    name.remove_prefix(start.size());
    unsigned long serial = 0;
    if (!takeNumber(name, process) || name.empty() || name.front() != '-') return false;
    name.remove_prefix(1);
    // The whole rest must match: with prefix "osc", the name ".osc-5-1234-0.tmp" of a target
    // "osc-5" reads 5 and 1234, then meets "-0.tmp" and is refused.
    return takeNumber(name, serial) && name == ".tmp";
}

}  // namespace

std::string temporaryNameFor(std::string_view target, unsigned long process, unsigned serial) {
    std::string name(target.substr(0, nameStart(target)));
    // "waves/osc-sine-42.qzw" with process 1234 and serial 0 becomes
    // "waves/.osc-sine-42-1234-0.tmp"; processOfTemporary depends on this order and these
    // separators.
    name.append(".").append(temporaryPrefix(target)).append("-").append(std::to_string(process));
    name.append("-").append(std::to_string(serial)).append(".tmp");
    return name;
}

int removeStaleTemporaries(std::string_view target) {
    if (target.empty() || target.find('\0') != std::string_view::npos) return 0;
    const std::string_view folder_part = target.substr(0, nameStart(target));
    const std::filesystem::path folder(folder_part.empty() ? std::string_view(".") : folder_part);
    const std::string prefix = temporaryPrefix(target);
    const unsigned long self = currentProcessId();
    int removed = 0;
    std::error_code error;
    // With the error_code forms, a folder that cannot be opened or read further ends the scan
    // instead of throwing.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        unsigned long process = 0;
        const std::string name = entry->path().filename().string();
        if (!processOfTemporary(name, prefix, process) || process == self || processIsRunning(process)) continue;
        std::error_code ignored;
        // is_regular_file follows links, so the second test is needed to leave a link to a regular
        // file alone.
        if (!entry->is_regular_file(ignored) || entry->is_symlink(ignored)) continue;
        if (std::filesystem::remove(entry->path(), ignored)) ++removed;
    }
    return removed;
}

PendingFile::PendingFile(PendingFile&& other) noexcept { *this = std::move(other); }

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is removed before its name is overwritten; the exchanges then leave
        // `other` empty, so its destructor removes nothing.
        discard();
        target_ = std::exchange(other.target_, {});
        temporary_ = std::exchange(other.temporary_, {});
        stream_ = std::exchange(other.stream_, nullptr);
        failed_ = std::exchange(other.failed_, false);
        close_error_ = std::exchange(other.close_error_, {});
    }
    return *this;
}

PendingFile::~PendingFile() { discard(); }

PendingFile PendingFile::create(std::string_view target, std::error_code& error, FileMode mode) {
    error.clear();
    PendingFile file;
    if (target.empty() || target.find('\0') != std::string_view::npos) {
        error = std::make_error_code(std::errc::invalid_argument);
        return file;
    }
    std::error_code ignored;
    // Without this test a folder would be noticed only at commit's rename, after all content was
    // written. A target that does not exist yet passes.
    if (std::filesystem::is_directory(std::filesystem::path(target), ignored)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return file;
    }
    // "x": the temporary file must be new; a name taken by anyone else is skipped.
    const char* open_mode = mode == FileMode::kBinary ? "wbx" : "wx";
    // Shared by all calls in the process and atomic, so threads get different numbers; each
    // attempt uses one up, so a retry has a new name.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string temporary = temporaryNameFor(target, currentProcessId(), serial++);
        errno = 0;
        if (std::FILE* stream = std::fopen(temporary.c_str(), open_mode)) {
            // Filled in only once the file exists, so a failed create returns an object that tests
            // false.
            file.target_ = std::string(target);
            file.temporary_ = std::move(temporary);
            file.stream_ = stream;
            return file;
        }
        // Only a taken name is worth another attempt; other errors, such as a missing folder, end
        // the loop.
        if (errno != EEXIST) {
            error = lastError(std::errc::io_error);
            return file;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return file;
}

bool PendingFile::write(const void* data, std::size_t bytes) {
    if (stream_ == nullptr) {
        failed_ = true;
        return false;
    }
    if (bytes == 0) return true;
    errno = 0;
    if (std::fwrite(data, 1, bytes, stream_) == bytes) return true;
    failed_ = true;
    if (!close_error_) close_error_ = lastError(std::errc::io_error);
    return false;
}

void PendingFile::closeStream() {
    if (stream_ == nullptr) return;
    if (std::ferror(stream_) != 0) failed_ = true;  // a write the content's writer did not check
    errno = 0;
    const bool closed = std::fclose(stream_) == 0;
    // Even a failed fclose leaves the stream unusable, so the pointer is dropped either way and
    // discard cannot close it twice.
    stream_ = nullptr;
    if (!closed && !close_error_) close_error_ = lastError(std::errc::io_error);
}

std::error_code PendingFile::commit() {
    if (temporary_.empty()) return std::make_error_code(std::errc::bad_file_descriptor);
    closeStream();
    std::error_code error = close_error_;
    // fail and a write without a stream leave no code of their own, so they come out as io_error.
    if (!error && failed_) error = std::make_error_code(std::errc::io_error);
    // filesystem::rename replaces an existing file on every platform (std::rename does not on Windows).
    if (!error) std::filesystem::rename(temporary_, target_, error);
    if (error) {
        discard();
        return error;
    }
    // The temporary name is gone after the rename; forgetting it keeps the destructor from trying
    // to remove it.
    temporary_.clear();
    target_.clear();
    failed_ = false;
    close_error_.clear();
    return {};
}

void PendingFile::discard() {
    // Closed before the removal, because Windows normally refuses to delete an open file.
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    temporary_.clear();
    target_.clear();
    failed_ = false;
    close_error_.clear();
}

std::error_code replaceFile(std::string_view target, const std::function<bool(std::FILE*)>& write_content,
                            FileMode mode) {
    std::error_code error;
    PendingFile file = PendingFile::create(target, error, mode);
    if (!file) return error;
    errno = 0;
    if (write_content(file.stream())) return file.commit();
    // The system's reason, when a write of the content's writer had one (a full disk).
    const int reason = std::ferror(file.stream()) != 0 ? errno : 0;
    // commit is called for its failure path, which closes the stream and removes the temporary.
    // `reason` is taken beforehand because these calls can overwrite errno.
    file.fail();
    error = file.commit();
    return reason != 0 ? std::error_code(reason, std::generic_category()) : error;
}

std::error_code replaceFileWith(std::string_view target, const void* data, std::size_t bytes, FileMode mode) {
    std::error_code error;
    PendingFile file = PendingFile::create(target, error, mode);
    if (!file) return error;
    // The result can be ignored: a short write sticks in the object and commit returns it.
    file.write(data, bytes);
    return file.commit();
}

}  // namespace vorlane
