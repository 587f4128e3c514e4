#pragma once
// The 512-byte picture of one wave table that the designer's preview and the oscillator display
// send their panels: every step-th sample of the table, 127 meaning 0.0. Which table is shown,
// and how far the file behind it has been checked, is each module's own business; the step and
// the byte of a sample are the same for both.
#include <array>
#include <cstdint>
#include <span>

#include "common/float_to_int.h"

namespace vorlane {

inline constexpr int kWavePicturePoints = 512;
inline constexpr std::uint8_t kWavePictureFlat = 127;
using WavePicture = std::array<std::uint8_t, kWavePicturePoints>;

enum class WaveKind { kOsc, kLfo };

// The byte of a sample: trunc(sample * 127) + 127 (single precision), kept as its low 8 bits,
// so values within [-1, 1] give 0..254 and larger ones wrap (1.1 gives 266, kept as 10).
constexpr std::uint8_t wavePictureByte(float sample) noexcept {
    // Unsigned arithmetic: the wrap modulo 256 is the intended result, and no sum can overflow.
    const auto scaled = static_cast<std::uint32_t>(truncateTo<std::int32_t>(sample * 127.0f));
    return static_cast<std::uint8_t>(scaled + 127u);
}

// The step between the picture's points for a table of `length` samples: OSC tables of 512, 2048
// and 4096 samples give 1, 4 and 8, LFO tables of 2048, 4096 and 8192 give 4, 8 and 16; any other
// length keeps `previous`.
constexpr std::int16_t wavePictureStep(WaveKind kind, int length, std::int16_t previous) noexcept {
    if (kind == WaveKind::kOsc) {
        switch (length) {
            case 512: return 1;
            case 2048: return 4;
            case 4096: return 8;
            default: return previous;
        }
    }
    switch (length) {
        case 2048: return 4;
        case 4096: return 8;
        case 8192: return 16;
        default: return previous;
    }
}

// Samples of the table that the picture reads with this step: the last point is sample 511 * step.
constexpr long wavePictureSpan(int step) noexcept { return static_cast<long>(kWavePicturePoints - 1) * step + 1; }

// Fills `picture` from samples 0, step, 2 step ... of `table`. False, with the picture untouched,
// when the step is below 1 or the points would run past the table.
inline bool drawWavePicture(std::span<const float> table, int step, WavePicture& picture) noexcept {
    if (step < 1 || static_cast<long>(table.size()) < wavePictureSpan(step)) return false;
    const auto stride = static_cast<std::size_t>(step);
    for (std::size_t j = 0; j < picture.size(); ++j) picture[j] = wavePictureByte(table[j * stride]);
    return true;
}

}  // namespace vorlane
