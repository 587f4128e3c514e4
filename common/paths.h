#pragma once
// Folders derived from well-known path tails: the data folder is a "Datas Path" without
// its last 9 characters (a separator and "data.qzw"); the generator's folder is a path to
// QzTonecaster.exe without its last 16 characters (the program's file name).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

inline constexpr std::size_t kDataFileTail = 9;      // "/data.qzw"
inline constexpr std::size_t kProgramFileTail = 16;  // "QzTonecaster.exe"
inline constexpr const char* kProgramFileName = "QzTonecaster.exe";
inline constexpr const char* kSettingsFileName = "QzTonecaster.ini";

// The path without its last `tail` characters; nothing when it is shorter than that.
inline std::optional<std::string> cutTail(std::string_view path, std::size_t tail) {
    if (path.size() < tail) return std::nullopt;
    return std::string(path.substr(0, path.size() - tail));
}

inline std::optional<std::string> dataFolderOf(std::string_view datas_path) {
    return cutTail(datas_path, kDataFileTail);
}
inline std::optional<std::string> programFolderOf(std::string_view program_path) {
    return cutTail(program_path, kProgramFileTail);
}

}  // namespace vorlane
