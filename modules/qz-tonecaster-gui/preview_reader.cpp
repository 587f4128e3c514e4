/*
 * Turns the current settings into a 512-byte picture of one wave table and a status line. A
 * refresh runs in read(): it checks the data path, builds the file name, has readOsc or readLfo
 * load the file, then has showTable draw from the span it gets back. An empty span stands for
 * every kind of refusal and ends in a flat picture. The readers leave step_ and shown_length_ for
 * showTable, and set them only once the whole file has been read.
 */
#include "preview_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/float_file.h"
#include "common/float_to_int.h"
#include "common/paths.h"
#include "common/wave_file.h"
#include "common/wave_names.h"

namespace vorlane::designer {
namespace {

constexpr float kLargestVoltage = 9.999999f;  // the largest float below 10

// Samples the preview touches past the table start: the whole table for the extremes and
// every step-th sample for the 512 bytes.
long samplesTouched(int length, short step) { return std::max<long>(length, vorlane::wavePictureSpan(step)); }

// Longer text is cut to 49 characters, which leaves room for the NUL.
void setText(TextLine& line, const char* text) { std::snprintf(line.data(), line.size(), "%s", text); }

}  // namespace

PreviewReader::PreviewReader()
    : osc_image_(vorlane::kSharedWaveBlockFloats, 0.0f), lfo_image_(vorlane::kLfoFileMaxFloats, 0.0f) {
    bytes_.fill(kFlatByte);
}

void PreviewReader::showFlat(const char* status) {
    bytes_.fill(kFlatByte);
    setText(status_, status);
}

void PreviewReader::showStatus(const char* status) { setText(status_, status); }

// A path error returns before the name is built, so target_name then keeps its earlier text.
void PreviewReader::read(const PreviewSettings& settings, TextLine& target_name) {
    const std::string datas_path(settings.datas_path);
    const auto data_folder = vorlane::dataFolderOf(datas_path);
    if (!vorlane::canOpenForReading(datas_path) || !data_folder) {
        showFlat(kDataPathError);
        return;
    }
    if (!vorlane::formatWaveName(target_name.data(), target_name.size(), settings.mode, settings.quality,
                                 settings.waveform, settings.wave_number)) {
        target_name[0] = '\0';
        showFlat(kNoFile);
        return;
    }
    const std::string target_path = *data_folder + target_name.data();

    // Starting from zero means the largest never falls below 0 and the smallest never rises above
    // it: samples between 0.2 and 0.6 report a smallest of 0.
    largest_ = 0.0f;
    smallest_ = 0.0f;
    // Every mode other than 1 is read as an oscillator file.
    const std::span<const float> table =
        settings.mode == 1 ? readLfo(target_path.c_str(), settings) : readOsc(target_path.c_str(), settings);
    if (table.empty()) {
        showFlat(kNoFile);
        return;
    }
    showTable(table);
}

std::span<const float> PreviewReader::readOsc(const char* path, const PreviewSettings& settings) {
    const long header_read = vorlane::readFloats(path, osc_header_.data(), vorlane::kHeaderFloats);
    const int count = vorlane::truncateTo<int>(osc_header_[vorlane::settings::kTableCount]);
    const int length = vorlane::truncateTo<int>(osc_header_[vorlane::settings::kTableLength]);
    const int quality = vorlane::truncateTo<int>(osc_header_[vorlane::settings::kQuality]);

    // The voltage is stored before the file is judged, so a refused file still updates it. Staying
    // below 10 keeps the index inside the tables: with 10 tables, 10.0 would select index 10, one
    // past the last.
    float voltage = settings.volt_disp;
    if (voltage < 0.0f) voltage = 0.0f;
    if (voltage >= 10.0f) voltage = kLargestVoltage;
    display_voltage_ = voltage;
    // Band width and table index in single precision, as the oscillator's bands are laid out.
    long table_index = 0;
    if (count > 0) {
        // This works out to 10 / count volts per table. With 10 tables, 120 / 10 = 12, 12 / 12 = 1
        // and the band is 1 V wide, so 5.5 V selects table 5.
        const float band_width = 1.0f / (12.0f / (120.0f / static_cast<float>(count)));
        table_index = vorlane::truncateTo<int>(voltage / band_width);
    }

    // The sizes above may not be this file's own if the header came up short, so nothing is read
    // by them before this test.
    if (header_read != vorlane::kHeaderFloats || quality != settings.quality) return {};
    // A header whose sizes would run past the image, or a table outside what is read, shows nothing.
    if (count <= 0 || length <= 0) return {};
    const long file_floats = vorlane::oscFileFloats(length, count);
    if (file_floats > static_cast<long>(osc_image_.size())) return {};
    const short step = vorlane::wavePictureStep(vorlane::WaveKind::kOsc, length, step_);
    const long table_start = vorlane::kOscTablesStart + table_index * length;
    // With a kept step the picture can reach past a short table: step 4 needs 2045 samples even
    // when the length is 512.
    if (table_index < 0 || table_start + samplesTouched(length, step) > file_floats) return {};

    if (vorlane::readFloats(path, osc_image_.data(), file_floats) != file_floats) return {};
    step_ = step;
    shown_length_ = length;
    // The span runs on to the end of the file, not of the table, because the picture's points may
    // do so too.
    return std::span<const float>(osc_image_)
        .subspan(static_cast<std::size_t>(table_start), static_cast<std::size_t>(file_floats - table_start));
}

// An LFO file has one table and no voltage to choose it by, so display_voltage_ stays as the last
// OSC preview left it and shows up in the status.
std::span<const float> PreviewReader::readLfo(const char* path, const PreviewSettings& settings) {
    const long header_read = vorlane::readFloats(path, lfo_header_.data(), vorlane::kHeaderFloats);
    const int length = vorlane::truncateTo<int>(lfo_header_[vorlane::settings::kTableLength]);
    const int quality = vorlane::truncateTo<int>(lfo_header_[vorlane::settings::kQuality]);

    if (header_read != vorlane::kHeaderFloats || quality != settings.quality) return {};
    if (length <= 0) return {};
    const long file_floats = vorlane::lfoFileFloats(length);
    if (file_floats > static_cast<long>(lfo_image_.size())) return {};
    const short step = vorlane::wavePictureStep(vorlane::WaveKind::kLfo, length, step_);
    if (vorlane::kLfoTableStart + samplesTouched(length, step) > file_floats) return {};

    if (vorlane::readFloats(path, lfo_image_.data(), file_floats) != file_floats) return {};
    step_ = step;
    shown_length_ = length;
    return std::span<const float>(lfo_image_)
        .subspan(static_cast<std::size_t>(vorlane::kLfoTableStart),
                 static_cast<std::size_t>(file_floats - vorlane::kLfoTableStart));
}

void PreviewReader::showTable(std::span<const float> table) {
    for (const float sample : table.first(static_cast<std::size_t>(shown_length_))) {
        if (sample > largest_) largest_ = sample;
        if (sample < smallest_) smallest_ = sample;
    }
    // The reads above made sure the points lie within the table.
    if (!vorlane::drawWavePicture(table, step_, bytes_)) bytes_.fill(kFlatByte);
    // The factor that brings the positive peak to 0.5: a peak of 0.25 gives 2. A table with no
    // positive sample gives 0 instead of a division by zero.
    const float multiplier = largest_ == 0.0f ? 0.0f : 0.5f / largest_;
    const int starts_off_zero = table[0] != 0.0f ? 1 : 0;
    // Sample values are shown times ten. At 5 V, a table between -0.5 and 0.5 that starts at zero
    // reads "5.0v=5.00000 -5.00000 Mul=1.00000 0".
    std::snprintf(status_.data(), status_.size(), "%2.1fv=%2.5f %2.5f Mul=%2.5f %i",
                  static_cast<double>(display_voltage_), static_cast<double>(largest_ * 10.0f),
                  static_cast<double>(smallest_ * 10.0f), static_cast<double>(multiplier), starts_off_zero);
}

}  // namespace vorlane::designer
