#pragma once
// A throw-away data folder for the display tests: data.qzw, the six wave-set folders, and
// small wave files written on demand with a chosen first table and header.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/quality.h"
#include "common/wave_file.h"
#include "common/wave_names.h"

namespace vorlane::test::osc_display {

namespace fs = std::filesystem;

// What to write into one wave file. Unset fields follow the quality.
struct WaveSpec {
    int mode = 0;  // 0 OSC, 1 LFO
    int quality = 1;
    int type = 0;
    int number = 10;
    std::function<float(int sample)> table0{};  // first table (OSC) or the table (LFO)
    std::optional<float> header_length{};       // header float 2, if not the true L
    std::optional<float> header_quality{};      // header float 3, if not `quality`
    long keep_floats = -1;                      // cut the file to this many floats
};

class WaveFolder {
public:
    WaveFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("vorlane-osc-display-" + std::string(test->test_suite_name()) + "-" + test->name());
        fs::remove_all(root_);
        data_folder_ = root_ / "QZDATAS" / "Qz-Vorlane-Datas";
        for (const auto& by_mode : vorlane::kWaveSetFolders)
            for (const char* folder : by_mode) fs::create_directories(data_folder_ / folder);
        const std::vector<float> settings(256, 0.0f);
        writeFloats(dataPath(), settings);
    }
    ~WaveFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string dataPath() const { return (data_folder_ / "data.qzw").string(); }

    fs::path wavePath(int mode, int quality, int type, int number) const {
        char name[64];
        EXPECT_TRUE(
            vorlane::formatWaveName(name, sizeof name, mode, quality, type, static_cast<unsigned short>(number)));
        return fs::path(data_folder_.string() + name);
    }

    // Writes the file the wave describes; every sample of the tables after the first is 0.9,
    // so a picture taken from the wrong table shows.
    fs::path write(const WaveSpec& wave) const {
        const vorlane::Quality row = *vorlane::qualityFor(wave.quality);
        const bool osc = wave.mode == 0;
        const int length = osc ? row.osc_length : row.lfo_length;
        std::vector<float> floats(
            osc ? vorlane::oscFileFloats(length, row.table_count) : vorlane::lfoFileFloats(length), 0.0f);
        floats[1] = static_cast<float>(row.table_count);
        floats[2] = wave.header_length.value_or(static_cast<float>(length));
        floats[3] = wave.header_quality.value_or(static_cast<float>(wave.quality));
        const int start = osc ? vorlane::kOscTablesStart : vorlane::kLfoTableStart;
        for (int i = 0; i < length; ++i)
            floats[static_cast<std::size_t>(start + i)] = wave.table0 ? wave.table0(i) : 0.0f;
        if (osc) {
            for (long i = start + length; i < start + static_cast<long>(row.table_count) * length; ++i)
                floats[static_cast<std::size_t>(i)] = 0.9f;
        }
        if (wave.keep_floats >= 0) floats.resize(static_cast<std::size_t>(wave.keep_floats));
        const fs::path path = wavePath(wave.mode, wave.quality, wave.type, wave.number);
        writeFloats(path.string(), floats);
        return path;
    }

private:
    static void writeFloats(const std::string& path, const std::vector<float>& floats) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        ASSERT_EQ(std::fwrite(floats.data(), sizeof(float), floats.size(), file), floats.size());
        std::fclose(file);
    }

    fs::path root_;
    fs::path data_folder_;
};

// The display byte of a point, computed the plain way: trunc(point * 127) + 127, modulo 256.
inline int expectedByte(float point) {
    const float scaled = point * 127.0f;
    const long truncated = static_cast<long>(scaled);  // test points are small and finite
    return static_cast<int>((truncated + 127) & 0xFF);
}

}  // namespace vorlane::test::osc_display
