#pragma once
// The generator's settings file (QzTonecaster.ini, eight lines) beside the generator program,
// and the check file "test-ini.txt" that echoes what the settings file holds.
#include <string>
#include <string_view>

namespace vorlane::designer {

inline constexpr const char* kTestFileName = "test-ini.txt";

struct GeneratorFiles {
    std::string_view datas_path;   // line 1, as the user gave it
    std::string_view exe_path;     // path of QzTonecaster.exe; the files go in its folder
    std::string_view data_folder;  // prefix of lines 2-4
    std::string_view target_name;  // relative names of the wave set ("/osc-med/osc-saw-42.qzw")
    std::string_view mix2_name;
    std::string_view mix1_name;
};

// The status the preview shows when "Exe Path" names no generator program.
inline constexpr const char* kExePathError = "Exe Path must end in /QzTonecaster.exe";

// True when `exe_path` ends in a separator ('/' or '\') followed by QzTonecaster.exe: only then
// does cutting the program's name off leave its folder.
bool namesProgram(std::string_view exe_path);

// Writes the settings file, reads its first four lines back and writes the check file; a file
// that cannot be written is skipped. An "Exe Path" that names no generator program
// (namesProgram) writes neither file and returns false.
bool writeGeneratorFiles(const GeneratorFiles& files);

}  // namespace vorlane::designer
