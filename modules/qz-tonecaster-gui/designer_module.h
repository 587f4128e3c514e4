#pragma once
// "TonecasterGUI-DRAW", processing side: holds every generator parameter on its pins, exports
// the settings block and the generator's settings file on a rising step of "Save Datas" to
// 1.0, and refreshes the panel's preview of the target wave file when certain pins change.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/settings_block.h"
#include "designer_pins.h"
#include "preview_reader.h"

namespace vorlane::designer {

class Module final : public se_kit::WithPinTable<Module>, public DesignerPins {
public:
    Module(seaudioMasterCallback2 callback, void* host_handle);

    static constexpr auto pins() { return kPins; }
    void open() override;
    void onPinStatusChange(int pin) override;

    // The process routine: watches "Save Datas" for a rising step to exactly 1.0.
    void saveTrigger(int start_offset, int sample_count);

private:
    void exportSettings();
    void fillSettingsBlock();
    void takeSettingsBlock(const vorlane::SettingsBlock& block);
    void buildNames();
    void refreshPreview();
    void sendPreview();  // the picture, the status and the target's name, as a refresh sends them

    std::string_view datasPath() const { return datas_path.view(); }
    std::string_view exePath() const { return exe_path.view(); }
    short enumPin(int index) const { return enums[static_cast<std::size_t>(index)]; }
    float floatPin(int index) const { return floats[static_cast<std::size_t>(index)]; }

    vorlane::SettingsBlock block_{};
    int osc_length_ = 0;
    int lfo_length_ = 0;
    int table_count_ = 0;
    short wave_number_ = 0;  // set at each preview refresh; the export uses the last one
    TextLine target_name_{};
    TextLine mix2_name_{};
    TextLine mix1_name_{};

    float save_latch_ = 0.0f;
    bool first_event_ = true;
    int64_t last_refresh_clock_ = -1;
    PreviewReader preview_;
};

}  // namespace vorlane::designer
