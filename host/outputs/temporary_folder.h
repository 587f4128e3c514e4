#pragma once
// A fresh folder "<parent>/<prefix>-XXXXXX" (mkdtemp), removed with everything in it when the
// object goes: the scratch space of the tests, the fuzz targets, the benchmarks and the plug-in
// checker. Header-only and standard library (with POSIX) only, so that any of them may include
// it without linking the host.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace vorlane::host {

class TemporaryFolder {
public:
    // Throws std::system_error when the folder cannot be made.
    explicit TemporaryFolder(const std::string& prefix,
                             const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::error_code error;
        make(prefix, parent, error);
        if (error) throw std::system_error(error, "cannot make a temporary folder");
    }
    // Says why in `error` instead; the object then holds no folder.
    TemporaryFolder(const std::string& prefix, std::error_code& error,
                    const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        make(prefix, parent, error);
    }
    ~TemporaryFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    void make(const std::string& prefix, const std::filesystem::path& parent, std::error_code& error) {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error.assign(errno, std::generic_category());
            return;
        }
        error.clear();
        path_ = pattern;
    }

    std::filesystem::path path_;
};

}  // namespace vorlane::host
