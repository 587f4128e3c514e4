#include "generator/settings_file.h"

#include <fstream>

namespace qz {

namespace {
void read_line(std::istream& in, std::string& line) {
    std::getline(in, line, '\n');
    if (!line.empty() && line.back() == '\r') line.pop_back();
}
}  // namespace

bool read_settings_file(const std::string& path, RunPaths& paths) {
    std::ifstream in(path);
    if (!in.is_open()) return false;
    read_line(in, paths.data);
    read_line(in, paths.target);
    read_line(in, paths.mix_wave2);
    read_line(in, paths.mix_wave1);
    return true;
}

}  // namespace qz
