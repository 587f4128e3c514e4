#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when it goes.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vorlane::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "vorlane-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace vorlane::test
