#include "modules/qz-osc-gui-draw/osc_display_loader.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "common/float_file.h"
#include "common/float_to_int.h"
#include "common/paths.h"
#include "common/settings_block.h"
#include "common/wave_file.h"
#include "common/wave_names.h"

namespace vorlane::osc_display {
namespace {

constexpr int kLfoDataFloats = kLfoFileMaxFloats;
// The longest table whose file still fits the buffers: L + 4368 and L + 264 floats.
constexpr int kMaxOscLength = kSharedWaveBlockFloats - (kOscTablesStart + kClosingZeros);  // 491520
constexpr int kMaxLfoLength = kLfoDataFloats - (kLfoTableStart + kClosingZeros);           // 8192

void showFailure(Picture& picture, StatusText& text, const char* message) {
    picture.fill(kFlatByte);
    text.fill('\0');
    std::snprintf(text.data(), text.size(), "%s", message);
}

}  // namespace

WavePictureLoader::WavePictureLoader() : osc_data_(kSharedWaveBlockFloats, 0.0f), lfo_data_(kLfoDataFloats, 0.0f) {}

void WavePictureLoader::load(const WaveChoice& choice, Picture& picture, StatusText& text) {
    if (choice.datas_path == nullptr || !canOpenForReading(choice.datas_path)) {
        showFailure(picture, text, kPathErrorText);
        return;
    }
    // A data path too short to hold "/data.qzw", or a mode, quality or type outside its
    // list, names no wave file.
    const std::optional<std::string> folder = dataFolderOf(choice.datas_path);
    char relative_name[64];
    if (!folder || !formatWaveName(relative_name, sizeof relative_name, choice.mode, choice.quality, choice.type,
                                   static_cast<unsigned short>(choice.number))) {
        showFailure(picture, text, kNoFileText);
        return;
    }
    const std::string wave_path = *folder + relative_name;
    if (!readWave(wave_path.c_str(), choice, picture)) {
        showFailure(picture, text, kNoFileText);
        return;
    }
    text.fill('\0');
}

bool WavePictureLoader::readWave(const char* wave_path, const WaveChoice& choice, Picture& picture) {
    RegularFile file(wave_path);
    if (!file) return false;

    const bool is_osc = choice.mode == 0;
    std::array<float, 256>& header = is_osc ? osc_header_ : lfo_header_;
    const long header_floats = static_cast<long>(header.size());
    if (file.readFloats(header.data(), header_floats) != header_floats) return false;
    const int length = truncateTo<int>(header[settings::kTableLength]);
    const int quality = truncateTo<int>(header[settings::kQuality]);
    if (quality != choice.quality) return false;

    // A header length whose file would not fit the buffer is refused rather than trusted.
    const int max_length = is_osc ? kMaxOscLength : kMaxLfoLength;
    if (length < 0 || length > max_length) return false;
    const long count =
        static_cast<long>(length) + (is_osc ? kOscTablesStart + kClosingZeros : kLfoTableStart + kClosingZeros);
    std::vector<float>& data = is_osc ? osc_data_ : lfo_data_;
    file.rewind();
    // A file shorter than its header promises is refused: the rest of the buffer still
    // holds an earlier file.
    if (file.readFloats(data.data(), count) != count) return false;

    point_step_ = wavePictureStep(is_osc ? WaveKind::kOsc : WaveKind::kLfo, length, point_step_);
    // With a length that is not one of the mode's, the kept step may reach past this
    // file's data; those points would come from an earlier file, so nothing is shown.
    const long start = is_osc ? kOscTablesStart : kLfoTableStart;
    const std::span<const float> table(data.data() + start, static_cast<std::size_t>(count - start));
    return drawWavePicture(table, point_step_, picture);
}

}  // namespace vorlane::osc_display
