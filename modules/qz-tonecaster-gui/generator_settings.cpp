#include "generator_settings.h"

#include "common/paths.h"
#include "common/replace_file.h"
#include "common/settings_file.h"

namespace vorlane::designer {

bool namesProgram(std::string_view exe_path) {
    const std::string_view name = vorlane::kProgramFileName;
    // An equal length means a bare file name with no separator before it. Refusing it here also
    // keeps the subtraction and the index below from going under zero.
    if (exe_path.size() <= name.size() || exe_path.substr(exe_path.size() - name.size()) != name) return false;
    const char separator = exe_path[exe_path.size() - name.size() - 1];
    return separator == '/' || separator == '\\';
}

bool writeGeneratorFiles(const GeneratorFiles& files) {
    // Any other text would place the files under a name cut from it, beside the folder meant.
    if (!namesProgram(files.exe_path)) return false;
    const auto program_folder = vorlane::programFolderOf(files.exe_path);
    if (!program_folder) return false;
    const std::string settings_path = *program_folder + vorlane::kSettingsFileName;
    const std::string test_path = *program_folder + kTestFileName;

    const std::string data_folder(files.data_folder);
    const std::string settings = vorlane::settingsFileText(
        {std::string(files.datas_path), data_folder + std::string(files.target_name),
         data_folder + std::string(files.mix2_name), data_folder + std::string(files.mix1_name)});
    (void)vorlane::replaceFileWith(settings_path, settings.data(), settings.size(), vorlane::FileMode::kText);

    const vorlane::SettingsFilePaths read_back = vorlane::readSettingsFile(settings_path).value_or(SettingsFilePaths{});

    std::string test;
    for (const std::string& line : {std::string("test ok ! "), read_back.data, read_back.target, settings_path,
                                    test_path, read_back.mix_wave2, read_back.mix_wave1}) {
        test.append(line).append("\n");
    }
    (void)vorlane::replaceFileWith(test_path, test.data(), test.size(), vorlane::FileMode::kText);
    return true;
}

}  // namespace vorlane::designer
