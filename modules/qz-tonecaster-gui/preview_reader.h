#pragma once
// The designer's preview: reads the target wave file named by the current settings, reduces
// one table to 512 display bytes (127 = 0.0) and composes the one-line status text.
// No host types here; the module feeds it pin values and sends what it produced.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "common/wave_picture_bytes.h"

namespace vorlane::designer {

inline constexpr int kPreviewByteCount = vorlane::kWavePicturePoints;
inline constexpr int kTextLineBytes = 50;
inline constexpr unsigned char kFlatByte = vorlane::kWavePictureFlat;

using PreviewBytes = vorlane::WavePicture;
using TextLine = std::array<char, kTextLineBytes>;  // NUL-terminated

inline constexpr const char* kDataPathError = "data.qzw path error!";
inline constexpr const char* kNoFile = "No file!";

struct PreviewSettings {
    std::string_view datas_path;
    int mode = 0;      // 0 OSC, 1 LFO
    int quality = 2;   // 1..3
    int waveform = 0;  // 0..4
    unsigned short wave_number = 0;
    float volt_disp = 0.0f;
};

class PreviewReader {
public:
    PreviewReader();  // allocates both file images once

    // One refresh: rebuilds `target_name` from the settings (emptied when they name no file)
    // and fills the preview bytes and status text.
    void read(const PreviewSettings& settings, TextLine& target_name);

    const PreviewBytes& bytes() const { return bytes_; }
    const TextLine& status() const { return status_; }
    // Replaces the status text (cut to the line), the picture kept.
    void showStatus(const char* status);

private:
    // Each returns the image read, from the first sample of the table to show; empty when there is none.
    std::span<const float> readOsc(const char* path, const PreviewSettings& settings);
    std::span<const float> readLfo(const char* path, const PreviewSettings& settings);
    void showFlat(const char* status);
    void showTable(std::span<const float> table);

    PreviewBytes bytes_;
    TextLine status_{};
    vorlane::SettingsBlock osc_header_{};
    vorlane::SettingsBlock lfo_header_{};
    std::vector<float> osc_image_;
    std::vector<float> lfo_image_;
    int shown_length_ = 0;  // L of the table being shown
    short step_ = 1;        // decimation step, kept when a file's length has no step of its own
    float largest_ = 0.0f;
    float smallest_ = 0.0f;
    float display_voltage_ = 0.0f;  // last value an OSC preview computed
};

}  // namespace vorlane::designer
