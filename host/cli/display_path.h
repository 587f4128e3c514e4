#pragma once
// Paths as the command shows them: relative to the working folder when they lie inside it
// ("out/two-notes.wav"), absolute otherwise.
#include <filesystem>
#include <string>

namespace vorlane::host::cli {

std::string displayPath(const std::filesystem::path& path);

}  // namespace vorlane::host::cli
