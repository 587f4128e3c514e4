/*
 * Turns pin changes and a trigger signal into two jobs: refreshing the panel's preview and
 * exporting the settings to files. The constructor loads the pin defaults and open() re-arms both
 * jobs. Pin events pass through onPinStatusChange to refreshPreview, which picks the wave number
 * and sends the result to the panel, while saveTrigger scans the audio buffer and starts
 * exportSettings. Both jobs share wave_number_, target_name_ and preview_, so an export starts
 * from the wave number held at that moment and does not choose it from the pins again.
 */
#include "designer_module.h"

#include <cstdlib>
#include <string>

#include "common/float_file.h"
#include "common/float_to_int.h"
#include "common/paths.h"
#include "common/quality.h"
#include "common/wave_names.h"
#include "generator_settings.h"

namespace vorlane::designer {
namespace {

// These pins decide the target's name and wave number. Changing Volt Disp or TYPE 2 alone causes
// no refresh.
constexpr std::array<int, 5> kPinsThatRefreshWhenPcOn{kMode, kWaveQuality, kType, kWaveNbr, kWaveNbrOff};

// A failure empties the name instead of leaving the previous one in place, so buildNames can
// ignore the result.
bool formName(TextLine& name, int mode, int quality, int waveform, short number) {
    if (vorlane::formatWaveName(name.data(), name.size(), mode, quality, waveform, static_cast<unsigned short>(number)))
        return true;
    name[0] = '\0';  // settings that name no file of the wave set form no name
    return false;
}

}  // namespace

Module::Module(seaudioMasterCallback2 callback, void* host_handle) : WithPinTable(callback, host_handle) {
    // Start from the defaults the pins report, until the host delivers values.
    for (std::size_t i = 0; i < kPins.size(); ++i) {
        const auto& row = kPins[i];
        if (row.default_value == nullptr) continue;
        // Defaults are parsed as numbers: row 4 has "2", so enums[4] becomes 2, and row 7 has "1",
        // so floats[7] becomes 1.0.
        if (row.datatype == DT_ENUM) enums[i] = static_cast<short>(std::strtol(row.default_value, nullptr, 10));
        if (row.datatype == DT_FLOAT && row.direction == DR_IN) floats[i] = std::strtof(row.default_value, nullptr);
    }
}

void Module::open() {
    setProcessRoutine(&Module::saveTrigger);
    SEModule_base::open();
    // With the latch clear, a Save Datas input that is already 1.0 in the first block exports at
    // once.
    save_latch_ = 0.0f;
    first_event_ = true;
}

void Module::saveTrigger(int start_offset, int sample_count) {
    if (save_datas.buffer == nullptr) return;
    const float* save = save_datas + start_offset;
    for (int i = 0; i < sample_count; ++i) {
        // Only an exact 0.0 releases the latch: the samples 0, 1, 0.5, 1, 0, 1 export twice, at
        // the first 1 and at the last.
        if (save[i] == 1.0f && save_latch_ == 0.0f) {
            save_latch_ = 1.0f;
            exportSettings();
        } else if (save[i] == 0.0f && save_latch_ == 1.0f) {
            save_latch_ = 0.0f;
        }
    }
}

// The one place a process routine touches files: on the trigger, never per sample.
void Module::exportSettings() {
    const std::string data_file(datasPath());
    if (!vorlane::canOpenForReading(data_file)) return;  // the data file must already exist
    const auto data_folder = vorlane::dataFolderOf(data_file);
    if (!data_folder) return;

    // A quality with no entry leaves the lengths and the table count as they were.
    if (const auto quality = vorlane::qualityFor(enumPin(kWaveQuality))) {
        osc_length_ = quality->osc_length;
        lfo_length_ = quality->lfo_length;
        table_count_ = quality->table_count;
    }
    fillSettingsBlock();
    if (vorlane::replaceWithFloats(data_file, block_.data(), vorlane::kSettingsCount)) return;

    // A read that yields fewer than kSettingsCount values leaves the pins, lengths and wave number
    // untouched.
    vorlane::SettingsBlock stored{};
    if (vorlane::readFloats(data_file, stored.data(), vorlane::kSettingsCount) == vorlane::kSettingsCount)
        takeSettingsBlock(stored);

    // Names are built after the read-back because it may have changed the mode, quality, types or
    // wave numbers they are made from.
    buildNames();
    if (!writeGeneratorFiles(
            {data_file, exePath(), *data_folder, target_name_.data(), mix2_name_.data(), mix1_name_.data()})) {
        preview_.showStatus(kExePathError);  // the picture stays; the status says why nothing was placed
        sendPreview();
    }
}

void Module::fillSettingsBlock() {
    // Slots that no pin and no line below fills stay 0.
    block_.fill(0.0f);
    for (std::size_t i = 0; i < kPins.size(); ++i) {
        const auto& row = kPins[i];
        if (row.tag == kNoSetting) continue;
        block_[static_cast<std::size_t>(row.tag)] = row.datatype == DT_ENUM ? static_cast<float>(enums[i]) : floats[i];
    }
    namespace s = vorlane::settings;
    block_[s::kTableCount] = static_cast<float>(table_count_);
    block_[s::kTableLength] = static_cast<float>(enumPin(kMode) == 0 ? osc_length_ : lfo_length_);
    block_[s::kWaveNumber] = static_cast<float>(wave_number_);
    block_[s::kMarker254] = vorlane::kMarker254Value;
    block_[s::kMarker255] = vorlane::kMarker255Value;
}

// Sets the pins, lengths and wave number from a stored block; a healthy file changes nothing.
void Module::takeSettingsBlock(const vorlane::SettingsBlock& block) {
    for (std::size_t i = 0; i < kPins.size(); ++i) {
        const auto& row = kPins[i];
        if (row.tag == kNoSetting) continue;
        const float value = block[static_cast<std::size_t>(row.tag)];
        if (row.datatype == DT_ENUM) {
            enums[i] = vorlane::truncateTo<short>(value);
        } else {
            floats[i] = value;
        }
    }
    namespace s = vorlane::settings;
    // The loop above has already taken Mode from the block, so the stored length goes to the
    // member for the stored mode. Running this first would test the old mode.
    table_count_ = vorlane::truncateTo<int>(block[s::kTableCount]);
    (enumPin(kMode) == 0 ? osc_length_ : lfo_length_) = vorlane::truncateTo<int>(block[s::kTableLength]);
    wave_number_ = vorlane::truncateTo<short>(block[s::kWaveNumber]);
}

void Module::buildNames() {
    const int mode = enumPin(kMode);
    const int quality = enumPin(kWaveQuality);
    formName(target_name_, mode, quality, enumPin(kType), wave_number_);
    formName(mix2_name_, mode, quality, enumPin(kType2), enumPin(kWaveNbr2));
    formName(mix1_name_, mode, quality, enumPin(kType3), enumPin(kWaveNbr3));
}

void Module::onPinStatusChange(int pin) {
    if (first_event_) {
        first_event_ = false;
        refreshPreview();
        return;
    }
    // Several pins changing at one clock value cause one refresh, not one each.
    if (sampleClock() == last_refresh_clock_) return;
    const bool see_and_listen_on = pin == kSeeAndListen && enumPin(kSeeAndListen) == 1;
    const float pc_on = floatPin(kPcOn);
    if (pc_on == 0.0f) {
        if (see_and_listen_on) refreshPreview();
    } else if (pc_on == 1.0f) {
        bool naming_pin = false;
        for (int p : kPinsThatRefreshWhenPcOn) naming_pin = naming_pin || pin == p;
        if (see_and_listen_on || naming_pin) refreshPreview();
    }
}

void Module::refreshPreview() {
    const short preset = enumPin(kWaveNbrOff);
    // With the preset at 7 the wave number is 7; with -1 and Wave Nbr at 40 it is 40.
    wave_number_ = preset != kWaveNumberLocked ? preset : enumPin(kWaveNbr);
    preview_.read({datasPath(), enumPin(kMode), enumPin(kWaveQuality), enumPin(kType),
                   static_cast<unsigned short>(wave_number_), floatPin(kVoltDisp)},
                  target_name_);
    sendPreview();
    last_refresh_clock_ = sampleClock();
}

void Module::sendPreview() {
    sendToPanel(kPreviewByteCount, fourcc("draw"), preview_.bytes().data());
    sendToPanel(kTextLineBytes, fourcc("text"), preview_.status().data());
    // The name goes last because the panel repaints on "texa", when the picture and status have
    // already arrived.
    sendToPanel(kTextLineBytes, fourcc("texa"), target_name_.data());
}

}  // namespace vorlane::designer
