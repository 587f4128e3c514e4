#include "generator_settings.h"

#include <array>
#include <fstream>

#include "common/paths.h"
#include "float_file.h"

namespace vorlane::designer {

void write_generator_files(const GeneratorFiles& files) {
    const auto program_folder = vorlane::programFolderOf(files.exe_path);
    if (!program_folder) return;
    const std::string settings_path = *program_folder + vorlane::kSettingsFileName;
    const std::string test_path = *program_folder + kTestFileName;

    std::string settings;
    settings.append(files.datas_path).append("\n");
    settings.append(files.data_folder).append(files.target_name).append("\n");
    settings.append(files.data_folder).append(files.mix2_name).append("\n");
    settings.append(files.data_folder).append(files.mix1_name).append("\n");
    settings.append("DO NOT ERASE:data.qzw\n");
    settings.append("File infos:\n");
    settings.append("Tonecaster SE GUI\n");
    settings.append("Version 2.1\n");
    replace_with_text(settings_path, settings);

    std::array<std::string, 4> read_back;
    if (std::ifstream in(settings_path); in) {
        for (std::string& line : read_back) std::getline(in, line);
    }

    std::string test;
    for (const std::string& line : {std::string("test ok ! "), read_back[0], read_back[1], settings_path, test_path,
                                    read_back[2], read_back[3]}) {
        test.append(line).append("\n");
    }
    replace_with_text(test_path, test);
}

}  // namespace vorlane::designer
