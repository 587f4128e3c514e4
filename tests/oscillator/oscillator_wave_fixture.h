#pragma once
// Test fixtures for the loaders and oscillators: a throw-away wave set (tests/support/wave_set.h)
// and a writer of OSC wave files with chosen tables and header.
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/wave_set.h"

namespace vorlane::test::oscillator {

// Table k, sample i -> value.
using TableFill = std::function<float(int k, int i)>;

struct WaveOptions {
    int header_quality = 0;  // 0: the file's own quality
    long keep_floats = -1;   // cut the file to this many floats (-1: whole file)
};

class DataFolder {
public:
    std::string dataPath() const { return folder_.dataFile().string(); }

    // Path of a wave file of the set, e.g. (2, 2, 42) -> <data folder>/osc-med/osc-saw-42.qzw.
    std::filesystem::path wavePath(int quality, int waveform, int number) const {
        return folder_.wavePath(0, quality, waveform, number);
    }

    std::filesystem::path write(int quality, int waveform, int number, const TableFill& fill,
                                WaveOptions options = {}) const {
        vorlane::test::TestWave wave{.mode = 0, .quality = quality, .type = waveform, .number = number, .sample = fill};
        if (options.header_quality != 0) wave.header_quality = static_cast<float>(options.header_quality);
        wave.keep_floats = options.keep_floats;
        return folder_.writeWave(wave);
    }

private:
    vorlane::test::WaveSetFolder folder_{"vorlane-osc"};
};

// Every table holds the constant k + 1: a read tells which table was used.
inline float tableNumber(int k, int) { return static_cast<float>(k + 1); }
// Every table is a ramp 0, 1, ..., L-1: a read tells the phase (a phase of L reads the next table's 0).
inline float phaseRamp(int, int i) { return static_cast<float>(i); }

}  // namespace vorlane::test::oscillator
