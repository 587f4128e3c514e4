/*
 * Converts the four paths to the settings text and back. Writing and parsing each walk the same
 * member order, so changing one list alone would assign paths to the wrong members. Reading from
 * disk gathers raw chunks and leaves line splitting to the parser.
 */
#include "common/settings_file.h"

#include <cstdio>

#include "common/float_file.h"

namespace vorlane {
namespace {

std::string_view takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // npos + 1 would wrap to 0 and leave the last line unconsumed, to be returned again by the
    // next call.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

std::string settingsFileText(const SettingsFilePaths& paths) {
    std::string text;
    for (const std::string* line : {&paths.data, &paths.target, &paths.mix_wave2, &paths.mix_wave1})
        text.append(*line).append("\n");
    for (const char* line : kSettingsFileFixedLines) text.append(line).append("\n");
    return text;
}

SettingsFilePaths parseSettingsFile(std::string_view text) {
    SettingsFilePaths paths;
    for (std::string* line : {&paths.data, &paths.target, &paths.mix_wave2, &paths.mix_wave1})
        *line = std::string(takeLine(text));
    return paths;
}

std::optional<SettingsFilePaths> readSettingsFile(std::string_view path) {
    RegularFile file(path);
    if (!file) return std::nullopt;
    std::string text;
    char buffer[4096];
    int lines = 0;
    // Only the four path lines are needed.
    while (lines < 4) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.stream());
        // End of file and a read error both stop here, and what was gathered is still parsed.
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) lines += buffer[i] == '\n' ? 1 : 0;
        text.append(buffer, got);
    }
    return parseSettingsFile(text);
}

}  // namespace vorlane
