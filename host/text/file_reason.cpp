/*
 * Checks a file's status first, then tries to open it, and returns the first reason found.
 */
#include "host/text/file_reason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vorlane::host {

std::string unreadableFileReason(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Comes before the error check because a missing file may set the error code as well.
    if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
    if (status.type() == std::filesystem::file_type::directory) return "is a folder, not a file";
    if (error) return error.message();
    if (status.type() != std::filesystem::file_type::regular) return "is not a regular file";
    // Cleared so that an older error is not reported.
    errno = 0;
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return errno != 0 ? std::strerror(errno) : "does not open";
    std::fclose(stream);
    return "";
}

}  // namespace vorlane::host
