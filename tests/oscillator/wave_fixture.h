#pragma once
// Test fixtures for the loaders and oscillators: a throw-away data folder (data.qzw and the six
// wave-set folders) and a writer of small OSC wave files with chosen tables and header.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/quality.h"
#include "common/settings_block.h"
#include "common/wave_file.h"
#include "common/wave_names.h"

namespace vorlane::test::oscillator {

// Table k, sample i -> value.
using TableFill = std::function<float(int k, int i)>;

struct WaveOptions {
    int header_quality = 0;  // 0: the file's own quality
    long keep_floats = -1;   // cut the file to this many floats (-1: whole file)
};

// The floats of an OSC wave file of `quality` (header, reference sine, tables, eight zeros).
inline std::vector<float> oscWaveFile(int quality, const TableFill& fill, int header_quality = 0) {
    const vorlane::Quality q = *vorlane::qualityFor(quality);
    const long length = q.osc_length;
    const long count = q.table_count;
    std::vector<float> file(static_cast<std::size_t>(vorlane::oscFileFloats(length, count)), 0.0f);
    file[vorlane::settings::kTableCount] = static_cast<float>(count);
    file[vorlane::settings::kTableLength] = static_cast<float>(length);
    file[vorlane::settings::kQuality] = static_cast<float>(header_quality != 0 ? header_quality : quality);
    file[vorlane::settings::kLevel] = 1.0f;
    file[vorlane::settings::kMarker254] = vorlane::kMarker254Value;
    file[vorlane::settings::kMarker255] = vorlane::kMarker255Value;
    const double w = 2.0 * std::numbers::pi / static_cast<double>(length);
    for (long i = 0; i < length; ++i)
        file[static_cast<std::size_t>(vorlane::kReferenceSineStart + i)] = static_cast<float>(std::sin(i * w));
    for (long k = 0; k < count; ++k)
        for (long i = 0; i < length; ++i)
            file[static_cast<std::size_t>(vorlane::kOscTablesStart + k * length + i)] =
                fill(static_cast<int>(k), static_cast<int>(i));
    return file;
}

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlane-osc-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        for (const char* mode : {"osc", "lfo"})
            for (const char* level : {"low", "med", "hi"})
                std::filesystem::create_directory(folder_ / (std::string(mode) + "-" + level));
        std::ofstream(folder_ / "data.qzw", std::ios::binary).write("\0\0\0\0", 4);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::string dataPath() const { return (folder_ / "data.qzw").string(); }

    // Path of a wave file of the set, e.g. (2, 2, 42) -> folder/osc-med/osc-saw-42.qzw.
    std::filesystem::path wavePath(int quality, int waveform, int number) const {
        char name[64];
        if (!vorlane::formatWaveName(name, sizeof name, 0, quality, waveform, static_cast<unsigned short>(number)))
            throw std::invalid_argument("no wave name for these values");
        return folder_.string() + name;
    }

    std::filesystem::path write(int quality, int waveform, int number, const TableFill& fill,
                                WaveOptions options = {}) const {
        std::vector<float> file = oscWaveFile(quality, fill, options.header_quality);
        if (options.keep_floats >= 0) file.resize(static_cast<std::size_t>(options.keep_floats));
        const std::filesystem::path path = wavePath(quality, waveform, number);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size() * sizeof(float)));
        if (!out) throw std::runtime_error("cannot write " + path.string());
        return path;
    }

private:
    std::filesystem::path folder_;
};

// Every table holds the constant k + 1: a read tells which table was used.
inline float tableNumber(int k, int) { return static_cast<float>(k + 1); }
// Every table is a ramp 0, 1, ..., L-1: a read tells the phase (a phase of L reads the next table's 0).
inline float phaseRamp(int, int i) { return static_cast<float>(i); }

}  // namespace vorlane::test::oscillator
