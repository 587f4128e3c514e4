#pragma once
// The generator's settings file, QzTonecaster.ini: eight lines, in this order. The designer writes
// it beside the generator program and the generator reads it; both take the layout from here.
//   1 the data file (data.qzw)            5 "DO NOT ERASE:data.qzw"
//   2 the target wave file                6 "File infos:"
//   3 the mix waveform 2 file             7 "Tonecaster SE GUI"
//   4 the mix waveform 1 file             8 "Version 2.1"
// Lines 1-4 are read; lines 5-8 are for people and ignored.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct SettingsFilePaths {
    std::string data;       // line 1
    std::string target;     // line 2
    std::string mix_wave2;  // line 3
    std::string mix_wave1;  // line 4
};

inline constexpr std::array<const char*, 4> kSettingsFileFixedLines{"DO NOT ERASE:data.qzw",
                                                                    "File infos:", "Tonecaster SE GUI", "Version 2.1"};

// The eight lines, each ended by "\n" (a text-mode stream turns it into the platform's line end).
std::string settingsFileText(const SettingsFilePaths& paths);

// The four paths from the first four lines of `text`, a line feed ending each; one carriage
// return before the line feed (a file written on Windows) is dropped. Missing lines read empty.
SettingsFilePaths parseSettingsFile(std::string_view text);

// Reads the settings file at `path` (a regular file only); nothing when it does not open.
std::optional<SettingsFilePaths> readSettingsFile(std::string_view path);

}  // namespace vorlane
