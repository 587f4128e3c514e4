#pragma once
// A throw-away folder laid out as the designer expects it (a data folder with data.qzw and
// the six wave-set folders, beside it the generator's folder), small wave files written on
// demand, and one "TonecasterGUI-DRAW" instance in the real host with readers for what it
// sent its panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/support/wave_set.h"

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

inline std::vector<float> readFloats(const fs::path& path) { return vorlane::test::readFloatFile(path); }

inline std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One wave file of the wave set. Unset header fields follow the quality.
using TestWave = vorlane::test::TestWave;

// The wave set (tests/support/wave_set.h) with the generator's folder above the data folder.
class DesignerFolder {
public:
    fs::path dataFolder() const { return folder_.dataFolder(); }
    fs::path dataFile() const { return folder_.dataFile(); }
    fs::path exeFile() const { return programFolder() / "QzTonecaster.exe"; }
    fs::path settingsFile() const { return programFolder() / "QzTonecaster.ini"; }
    fs::path testFile() const { return programFolder() / "test-ini.txt"; }
    fs::path programFolder() const { return folder_.programFolder(); }

    fs::path wavePath(int mode, int quality, int type, int number) const {
        return folder_.wavePath(mode, quality, type, number);
    }
    fs::path writeWave(const TestWave& wave) const { return folder_.writeWave(wave); }

    // Files whose name ends in ".tmp" anywhere below the root (a write left unfinished).
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder_.root()))
            if (entry.path().extension() == ".tmp") found.push_back(entry.path());
        return found;
    }

private:
    vorlane::test::WaveSetFolder folder_{"vorlane-designer"};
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
