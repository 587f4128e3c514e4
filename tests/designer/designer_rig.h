#pragma once
// A throw-away folder laid out as the designer expects it (a data folder with data.qzw and
// the six wave-set folders, beside it the generator's folder), small wave files written on
// demand, and one "TonecasterGUI-DRAW" instance in the real host with readers for what it
// sent its panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/quality.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "host/host.h"

namespace vorlane::test::designer {

namespace fs = std::filesystem;

constexpr int32_t tagOf(const char (&letters)[5]) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(letters[0])) |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[1])) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[2])) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[3])) << 24);
}
inline constexpr int32_t kDrawTag = tagOf("draw");
inline constexpr int32_t kTextTag = tagOf("text");
inline constexpr int32_t kTexaTag = tagOf("texa");

inline std::vector<float> readFloats(const fs::path& path) {
    std::vector<float> floats(fs::exists(path) ? fs::file_size(path) / sizeof(float) : 0);
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        floats.resize(std::fread(floats.data(), sizeof(float), floats.size(), file));
        std::fclose(file);
    }
    return floats;
}

inline void writeFloats(const fs::path& path, const std::vector<float>& floats) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(floats.data(), sizeof(float), floats.size(), file), floats.size());
    std::fclose(file);
}

inline std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One wave file of the wave set. Unset header fields follow the quality.
struct WaveSpec {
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

class DesignerFolder {
public:
    DesignerFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("vorlane-designer-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        programs_ = root_ / "QZDATAS";
        data_ = programs_ / "Qz-Vorlane-Datas";
        for (const auto& by_mode : vorlane::kWaveSetFolders)
            for (const char* folder : by_mode) fs::create_directories(data_ / folder);
        writeFloats(dataFile(), std::vector<float>(256, 0.0f));
    }
    ~DesignerFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path dataFolder() const { return data_; }
    fs::path dataFile() const { return data_ / "data.qzw"; }
    fs::path exeFile() const { return programs_ / "QzTonecaster.exe"; }
    fs::path settingsFile() const { return programs_ / "QzTonecaster.ini"; }
    fs::path testFile() const { return programs_ / "test-ini.txt"; }
    fs::path programFolder() const { return programs_; }

    fs::path wavePath(int mode, int quality, int type, int number) const {
        char name[64];
        std::snprintf(name, sizeof name, vorlane::waveNameFormat(mode, quality, type), number);
        return data_.string() + name;
    }

    fs::path writeWave(const WaveSpec& wave) const {
        const vorlane::Quality q = *vorlane::qualityFor(wave.quality);
        const int count = q.table_count;
        const int length = wave.mode == 0 ? q.osc_length : q.lfo_length;
        std::vector<float> floats(
            wave.mode == 0 ? vorlane::oscFileFloats(length, count) : vorlane::lfoFileFloats(length), 0.0f);
        floats[0] = static_cast<float>(wave.mode);
        floats[1] = wave.header_count.value_or(static_cast<float>(count));
        floats[2] = wave.header_length.value_or(static_cast<float>(length));
        floats[3] = wave.header_quality.value_or(static_cast<float>(wave.quality));
        const int tables = wave.mode == 0 ? count : 1;
        const int start = wave.mode == 0 ? vorlane::kOscTablesStart : vorlane::kLfoTableStart;
        for (int k = 0; k < tables; ++k)
            for (int i = 0; i < length; ++i)
                floats[static_cast<std::size_t>(start + k * length + i)] = wave.sample(k, i);
        if (wave.keep_floats >= 0) floats.resize(static_cast<std::size_t>(wave.keep_floats));
        const fs::path path = wavePath(wave.mode, wave.quality, wave.type, wave.number);
        writeFloats(path, floats);
        return path;
    }

    // Files whose name ends in ".tmp" anywhere below the root (a write left unfinished).
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.path().extension() == ".tmp") found.push_back(entry.path());
        return found;
    }

private:
    fs::path root_;
    fs::path programs_;
    fs::path data_;
};

// What one preview refresh sent: the three messages, in order.
struct Refresh {
    int64_t clock = 0;
    std::vector<uint8_t> bytes;
    std::string status;
    std::string name;
};

inline std::string textOf(const std::vector<uint8_t>& bytes) {
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    return std::string(text, strnlen(text, bytes.size()));
}

inline bool isFlat(const std::vector<uint8_t>& bytes) {
    for (uint8_t byte : bytes)
        if (byte != 127) return false;
    return true;
}

struct Designer {
    vorlane::host::Host host;

    explicit Designer(const DesignerFolder& folder) {
        host.add("d", "TonecasterGUI-DRAW");
        host.set("d.Datas Path", folder.dataFile().string());
        host.set("d.Exe Path", folder.exeFile().string());
    }

    void set(const std::string& pin, double value) { host.set("d." + pin, value); }
    void at(int64_t sample, const std::string& pin, double value) { host.at(sample, "d." + pin, value); }
    void run(int64_t samples) { host.run(samples); }

    // Every refresh, checked to arrive as "draw", "text", "texa" with 512, 50 and 50 bytes.
    std::vector<Refresh> refreshes() {
        const auto& messages = host.panelMessages("d");
        std::vector<Refresh> result;
        EXPECT_EQ(messages.size() % 3, 0u);
        for (std::size_t i = 0; i + 2 < messages.size(); i += 3) {
            EXPECT_EQ(messages[i].tag, kDrawTag);
            EXPECT_EQ(messages[i + 1].tag, kTextTag);
            EXPECT_EQ(messages[i + 2].tag, kTexaTag);
            EXPECT_EQ(messages[i].bytes.size(), 512u);
            EXPECT_EQ(messages[i + 1].bytes.size(), 50u);
            EXPECT_EQ(messages[i + 2].bytes.size(), 50u);
            result.push_back(
                {messages[i].clock, messages[i].bytes, textOf(messages[i + 1].bytes), textOf(messages[i + 2].bytes)});
        }
        return result;
    }
    Refresh lastRefresh() {
        auto all = refreshes();
        EXPECT_FALSE(all.empty());
        return all.empty() ? Refresh{} : all.back();
    }
};

}  // namespace vorlane::test::designer
