#pragma once
// QzTonecaster.ini: the four paths of a run (lines 5-8 are for people and ignored).
#include <string>

namespace vorlane::generator {

struct RunPaths {
    std::string data;       // line 1: the data file, data.qzw
    std::string target;     // line 2: the wave file to write
    std::string mix_wave2;  // line 3: mix waveform 2
    std::string mix_wave1;  // line 4: mix waveform 1
};

// Reads the first four lines; false when it is not a regular file that opens (paths stay empty).
// A carriage return ending a line (a file written on Windows) is removed.
bool readSettingsFile(const std::string& path, RunPaths& paths);

}  // namespace vorlane::generator
