#include "generator/settings_file.h"

#include <fstream>

namespace vorlane::generator {

namespace {
void readLine(std::istream& in, std::string& line) {
    std::getline(in, line, '\n');
    if (!line.empty() && line.back() == '\r') line.pop_back();
}
}  // namespace

bool readSettingsFile(const std::string& path, RunPaths& paths) {
    std::ifstream in(path);
    if (!in.is_open()) return false;
    readLine(in, paths.data);
    readLine(in, paths.target);
    readLine(in, paths.mix_wave2);
    readLine(in, paths.mix_wave1);
    return true;
}

}  // namespace vorlane::generator
