#pragma once
// Names of the wave set: six folders under the data folder, one name format per
// mode, quality and waveform ("/osc-low/osc-sine-%i.qzw" .. "/lfo-hi/lfo-free-%i.qzw").
#include <array>
#include <cstddef>
#include <cstdio>

#include "common/enum_text.h"

namespace vorlane {

inline constexpr int kWaveforms = 5;  // 0 sine, 1 tri, 2 saw, 3 sqr, 4 free

// The waveform choice as the loaders' and oscillators' pins list it, the wave set's mode and quality.
inline constexpr std::array<EnumEntry, kWaveforms> kWaveformEntries{
    {{"sine", 0}, {"tri", 1}, {"saw", 2}, {"sqr", 3}, {"free", 4}}};
inline constexpr const char* kWaveformPinList = enumText<kWaveformEntries>();
inline constexpr std::array<EnumEntry, 2> kModeEntries{{{"OSC", 0}, {"LFO", 1}}};
inline constexpr const char* kModePinList = enumText<kModeEntries>();
inline constexpr std::array<EnumEntry, 3> kQualityEntries{{{"LOW", 1}, {"MED", 2}, {"HI", 3}}};
inline constexpr const char* kQualityPinList = enumText<kQualityEntries>();

inline constexpr const char* kWaveNameFormats[2][3][kWaveforms] = {
    {
        {"/osc-low/osc-sine-%i.qzw", "/osc-low/osc-tri-%i.qzw", "/osc-low/osc-saw-%i.qzw", "/osc-low/osc-sqr-%i.qzw",
         "/osc-low/osc-free-%i.qzw"},
        {"/osc-med/osc-sine-%i.qzw", "/osc-med/osc-tri-%i.qzw", "/osc-med/osc-saw-%i.qzw", "/osc-med/osc-sqr-%i.qzw",
         "/osc-med/osc-free-%i.qzw"},
        {"/osc-hi/osc-sine-%i.qzw", "/osc-hi/osc-tri-%i.qzw", "/osc-hi/osc-saw-%i.qzw", "/osc-hi/osc-sqr-%i.qzw",
         "/osc-hi/osc-free-%i.qzw"},
    },
    {
        {"/lfo-low/lfo-sine-%i.qzw", "/lfo-low/lfo-tri-%i.qzw", "/lfo-low/lfo-saw-%i.qzw", "/lfo-low/lfo-sqr-%i.qzw",
         "/lfo-low/lfo-free-%i.qzw"},
        {"/lfo-med/lfo-sine-%i.qzw", "/lfo-med/lfo-tri-%i.qzw", "/lfo-med/lfo-saw-%i.qzw", "/lfo-med/lfo-sqr-%i.qzw",
         "/lfo-med/lfo-free-%i.qzw"},
        {"/lfo-hi/lfo-sine-%i.qzw", "/lfo-hi/lfo-tri-%i.qzw", "/lfo-hi/lfo-saw-%i.qzw", "/lfo-hi/lfo-sqr-%i.qzw",
         "/lfo-hi/lfo-free-%i.qzw"},
    },
};

inline constexpr const char* kWaveSetFolders[2][3] = {
    {"osc-low", "osc-med", "osc-hi"},
    {"lfo-low", "lfo-med", "lfo-hi"},
};

// The format for mode (0 OSC, 1 LFO), quality (1..3) and waveform (0..4), or nullptr.
constexpr const char* waveNameFormat(int mode, int quality, int waveform) noexcept {
    if (mode < 0 || mode > 1 || quality < 1 || quality > 3 || waveform < 0 || waveform >= kWaveforms) return nullptr;
    return kWaveNameFormats[mode][quality - 1][waveform];
}

// Writes the relative name ("/osc-med/osc-saw-42.qzw") into out; false (out untouched)
// when mode, quality or waveform is outside its list. The number is an unsigned 16-bit value.
inline bool formatWaveName(char* out, std::size_t size, int mode, int quality, int waveform,
                           unsigned short number) noexcept {
    const char* format = waveNameFormat(mode, quality, waveform);
    if (format == nullptr || out == nullptr || size == 0) return false;
    const int n = std::snprintf(out, size, format, static_cast<int>(number));
    return n > 0 && static_cast<std::size_t>(n) < size;
}

}  // namespace vorlane
