#pragma once
// Why a file the user named cannot be read, in words: the system's own reason, or that the name
// is a folder, for messages such as "cannot read patch "x": is a folder, not a file".
#include <filesystem>
#include <string>

namespace vorlane::host {

// "does not exist", "is a folder, not a file", "Permission denied", …; empty when the file is a
// regular file that opens for reading.
std::string unreadableFileReason(const std::filesystem::path& file);

}  // namespace vorlane::host
