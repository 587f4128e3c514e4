/*
 * Turns a default-file choice into a relative file name and tests a path by opening it and closing
 * it again, with no state kept between calls.
 */
#include "modules/folder-recall/path_check.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/utf16_text.h"

namespace vorlane::folder_recall {

std::optional<std::u16string> defaultFileName(int choice) {
    switch (choice) {
        case 0: return u"QZDATAS\\Qz-Vorlane-Datas\\data.qzw";
        case 1: return u"QZDATAS\\QzTonecaster.exe";
        case 2: return u"Vorlane-Help\\Qz-Vorlane-Help.htm";
        default: return std::nullopt;
    }
}

bool opensAsFile(std::u16string_view path) {
    const std::string name = utf16ToUtf8(path);  // the 8-bit (UTF-8) form the file functions take
    if (name.empty()) return false;
    // With an error code the folder query returns false on failure instead of throwing, so a
    // missing path falls through to fopen, which then fails.
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) return false;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace vorlane::folder_recall
