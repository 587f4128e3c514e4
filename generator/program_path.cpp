#include "generator/program_path.h"

#include <filesystem>
#include <system_error>

namespace vorlane::generator {

std::string ownProgramPath(std::string_view argv0) {
    if (argv0.find('/') != std::string_view::npos) return std::string(argv0);
    std::error_code error;
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || own.empty()) return std::string(argv0);
    return own.string();
}

}  // namespace vorlane::generator
