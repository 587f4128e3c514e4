#pragma once
// "TonecasterGUI-DRAW", processing side: holds every generator parameter on its pins, exports
// the settings block and the generator's settings file on a rising step of "Save Datas" to
// 1.0, and refreshes the panel's preview of the target wave file when certain pins change.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/settings_block.h"
#include "designer_pins.h"
#include "hostbind/v2/SEModule_base.h"
#include "preview_reader.h"

namespace tonecaster_gui {

class Module : public SEModule_base {
public:
    Module(seaudioMasterCallback2 callback, void* host_handle);

    bool getPinProperties(int index, PinDescription* pin) override;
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

    std::string_view datasPath() const { return datas_path_ != nullptr ? datas_path_ : ""; }
    std::string_view exePath() const { return exe_path_ != nullptr ? exe_path_ : ""; }
    short enumPin(int index) const { return enum_pins_[index]; }

    // Pin variables. Enumeration and float pins live in arrays indexed by pin number, so the
    // pin table alone says which variable a pin uses.
    char* datas_path_ = nullptr;
    char* exe_path_ = nullptr;
    float* save_datas_ = nullptr;
    std::array<short, kPinCount> enum_pins_{};
    std::array<float, kPinCount> float_pins_{};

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

}  // namespace tonecaster_gui
