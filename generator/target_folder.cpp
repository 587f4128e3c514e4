#include "generator/target_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vorlane::generator {

namespace {

std::filesystem::path resolved(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (error) full = std::filesystem::absolute(path, error).lexically_normal();
    return full;
}

}  // namespace

bool targetInsideDataFolder(const std::string& data_file, const std::string& target) {
    if (data_file.empty() || target.empty()) return true;
    const std::filesystem::path folder = resolved(data_file).parent_path();
    const std::filesystem::path file = resolved(target);
    auto inside = file.begin();
    for (const auto& part : folder) {
        if (part.empty()) continue;  // a trailing separator
        if (inside == file.end() || *inside != part) return false;
        ++inside;
    }
    return inside != file.end();
}

}  // namespace vorlane::generator
