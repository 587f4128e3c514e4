#pragma once
// Reads one wave of the wave set and reduces its first table (OSC) or its table (LFO)
// to the 512 display bytes and the one-line status text of the oscillator display.
// No host types here: the module feeds it its pin values and sends what it produces.
#include <array>
#include <cstdint>
#include <vector>

#include "common/wave_picture_bytes.h"

namespace vorlane::osc_display {

inline constexpr int kPicturePoints = kWavePicturePoints;
inline constexpr int kStatusTextBytes = 50;
inline constexpr std::uint8_t kFlatByte = kWavePictureFlat;

using Picture = WavePicture;
using StatusText = std::array<char, kStatusTextBytes>;

inline constexpr const char* kPathErrorText = "Path Err!";
inline constexpr const char* kNoFileText = "No file!";

// What the pins ask for.
struct WaveChoice {
    const char* datas_path;  // path of data.qzw; null counts as a path that does not open
    int mode;                // 0 OSC, 1 LFO
    int quality;             // 1 LOW, 2 MED, 3 HI
    int type;                // 0 sine .. 4 free
    int number;              // wave number, used as an unsigned 16-bit value
};

class WavePictureLoader {
public:
    WavePictureLoader();

    // Loads the chosen wave into picture and text. Every failure gives a flat picture and
    // "Path Err!" (data path does not open) or "No file!"; success clears the text.
    void load(const WaveChoice& choice, Picture& picture, StatusText& text);

private:
    bool readWave(const char* wave_path, const WaveChoice& choice, Picture& picture);

    std::array<float, 256> osc_header_{};
    std::array<float, 256> lfo_header_{};
    std::vector<float> osc_data_;  // room for the largest OSC file
    std::vector<float> lfo_data_;  // room for the largest LFO file
    std::int16_t point_step_ = 1;  // kept across loads when a header length is not one of the mode's
};

}  // namespace vorlane::osc_display
