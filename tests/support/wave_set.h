#pragma once
// Shared fixtures for tests that read or write the wave set: a throw-away folder laid out as the
// path memory's defaults name it (QZDATAS/ for the generator's files, QZDATAS/Qz-Vorlane-Datas/
// with data.qzw and the six wave-set folders), wave files written to order, and whole-file
// float reading and writing.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/quality.h"
#include "common/settings_block.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test {

namespace fs = std::filesystem;

// The whole file as floats (empty when it does not open).
inline std::vector<float> readFloatFile(const fs::path& path) {
    std::vector<float> floats;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        float buffer[1024];
        for (std::size_t n; (n = std::fread(buffer, sizeof(float), std::size(buffer), file)) > 0;)
            floats.insert(floats.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return floats;
}

inline void writeFloatFile(const fs::path& path, const std::vector<float>& floats) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
    const bool written = std::fwrite(floats.data(), sizeof(float), floats.size(), file) == floats.size();
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path.string());
}

// One wave file of the wave set. Unset header fields follow the mode and quality.
struct TestWave {
    int mode = 0;  // 0 OSC, 1 LFO
    int quality = 1;
    int type = 0;
    int number = 20;
    std::function<float(int table, int sample)> sample = [](int, int) { return 0.0f; };
    std::optional<float> header_count{};    // header float 1
    std::optional<float> header_length{};   // header float 2
    std::optional<float> header_quality{};  // header float 3
    long keep_floats = -1;                  // cut the file to this many floats
};

// The floats of the file as the generator lays it out: a header (mode, N, L, quality, Level 1.0
// and the two markers), for OSC the reference sine, the tables, the eight closing zeros.
inline std::vector<float> waveFileFloats(const TestWave& wave) {
    const vorlane::Quality q = *vorlane::qualityFor(wave.quality);
    const bool osc = wave.mode == 0;
    const int count = q.table_count;
    const int length = osc ? q.osc_length : q.lfo_length;
    std::vector<float> floats(
        static_cast<std::size_t>(osc ? vorlane::oscFileFloats(length, count) : vorlane::lfoFileFloats(length)), 0.0f);
    namespace s = vorlane::settings;
    floats[s::kMode] = static_cast<float>(wave.mode);
    floats[s::kTableCount] = wave.header_count.value_or(static_cast<float>(count));
    floats[s::kTableLength] = wave.header_length.value_or(static_cast<float>(length));
    floats[s::kQuality] = wave.header_quality.value_or(static_cast<float>(wave.quality));
    floats[s::kLevel] = 1.0f;
    floats[s::kMarker254] = vorlane::kMarker254Value;
    floats[s::kMarker255] = vorlane::kMarker255Value;
    if (osc) {
        const double w = 2.0 * std::numbers::pi / static_cast<double>(length);
        for (int i = 0; i < length; ++i)
            floats[static_cast<std::size_t>(vorlane::kReferenceSineStart + i)] = static_cast<float>(std::sin(i * w));
    }
    const int tables = osc ? count : 1;
    const long start = osc ? vorlane::kOscTablesStart : vorlane::kLfoTableStart;
    for (int k = 0; k < tables; ++k)
        for (int i = 0; i < length; ++i)
            floats[static_cast<std::size_t>(start + static_cast<long>(k) * length + i)] = wave.sample(k, i);
    if (wave.keep_floats >= 0) floats.resize(static_cast<std::size_t>(wave.keep_floats));
    return floats;
}

class WaveSetFolder {
public:
    explicit WaveSetFolder(const std::string& prefix = "vorlane-test") : root_(prefix) {
        for (const auto& by_mode : vorlane::kWaveSetFolders)
            for (const char* folder : by_mode) fs::create_directories(dataFolder() / folder);
        writeFloatFile(dataFile(), std::vector<float>(vorlane::kSettingsCount, 0.0f));
    }
    const fs::path& root() const { return root_.path(); }
    fs::path programFolder() const { return root() / "QZDATAS"; }
    fs::path dataFolder() const { return programFolder() / "Qz-Vorlane-Datas"; }
    fs::path dataFile() const { return dataFolder() / "data.qzw"; }

    // e.g. (0, 2, 2, 42) -> <data folder>/osc-med/osc-saw-42.qzw
    fs::path wavePath(int mode, int quality, int type, int number) const {
        char name[64];
        if (!vorlane::formatWaveName(name, sizeof name, mode, quality, type, static_cast<unsigned short>(number)))
            throw std::invalid_argument("no wave name for these values");
        return fs::path(dataFolder().string() + name);
    }

    fs::path writeWave(const TestWave& wave) const {
        const fs::path path = wavePath(wave.mode, wave.quality, wave.type, wave.number);
        writeFloatFile(path, waveFileFloats(wave));
        return path;
    }

private:
    TempFolder root_;
};

}  // namespace vorlane::test
