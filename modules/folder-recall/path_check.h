#pragma once
// What both sides of "QZ Folder Recall" share: the three default files, and the test
// "can this path be opened as a file for reading".
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::folder_recall {

// `Default File` 0 the wave data file, 1 the generator program, 2 the help page; other
// values choose no fallback.
std::optional<std::u16string> defaultFileName(int choice);

// True when the path names something that opens for binary reading and is not a folder
// (a folder opens for reading on some systems, yet it is no file).
bool opensAsFile(std::u16string_view path);

// A resolved name: the host's full path, or the name as given when resolution failed.
inline std::u16string resolvedOrGiven(const std::u16string& resolved, const std::u16string& name) {
    return resolved.empty() ? name : resolved;
}

}  // namespace vorlane::folder_recall
