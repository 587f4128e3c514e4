#pragma once
// A throw-away wave set for the display tests (tests/support/wave_set.h), with wave files
// written to order: a chosen first table, the tables after it 0.9, and a chosen header.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/wave_set.h"

namespace vorlane::test::osc_display {

namespace fs = std::filesystem;

// What to write into one wave file. Unset fields follow the quality.
struct TestWave {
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
    std::string dataPath() const { return folder_.dataFile().string(); }

    fs::path wavePath(int mode, int quality, int type, int number) const {
        return folder_.wavePath(mode, quality, type, number);
    }

    // Writes the file the wave describes; every sample of the tables after the first is 0.9,
    // so a picture taken from the wrong table shows.
    fs::path write(const TestWave& wave) const {
        const auto table0 = wave.table0;
        return folder_.writeWave({.mode = wave.mode,
                                  .quality = wave.quality,
                                  .type = wave.type,
                                  .number = wave.number,
                                  .sample = [table0](int k, int i) { return k > 0    ? 0.9f
                                                                            : table0 ? table0(i)
                                                                                     : 0.0f; },
                                  .header_length = wave.header_length,
                                  .header_quality = wave.header_quality,
                                  .keep_floats = wave.keep_floats});
    }

private:
    vorlane::test::WaveSetFolder folder_{"vorlane-osc-display"};
};

// The display byte of a point, computed the plain way: trunc(point * 127) + 127, modulo 256.
inline int expectedByte(float point) {
    const float scaled = point * 127.0f;
    const long truncated = static_cast<long>(scaled);  // test points are small and finite
    return static_cast<int>((truncated + 127) & 0xFF);
}

}  // namespace vorlane::test::osc_display
