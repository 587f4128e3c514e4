/*
 * Opening arms a one-time load, which the first pin event triggers whichever pin it reports. After
 * that, changing the wave pins has no effect until "See & Listen" reports 1 at a new sample clock.
 * Each load hands the current pin values to the loader, which fills the picture and text buffers,
 * and both then go to the panel. The process routine only requests sleep, so all the work happens
 * in pin events.
 */
#pragma once
// Processing side of "OSC-GUI-DRAW": reads the wave chosen on its pins when asked and sends
// the 512-byte picture ("draw") and the status text ("text") to its panel. It makes no sound.
#include <cstdint>

#include "common/enum_text.h"
#include "common/wave_names.h"
#include "hostbind/v2/se_pins.h"
#include "modules/qz-osc-gui-draw/osc_display_loader.h"

namespace vorlane::osc_display {

// Values are row positions in pins(), so moving a row means renumbering here: the reload test
// compares the reported pin with kSeeAndListen.
enum Pin : int {
    kDatasPath = 0,
    kSeeAndListen = 1,
    kMode = 2,
    kWaveQuality = 3,
    kType = 4,
    kWaveNumber = 5,
    kGuiComPin = 6,
    kValFromDsp = 7,
};

inline constexpr std::array<vorlane::EnumEntry, 2> kOffOn{{{"off", 0}, {"on", 1}}};

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin;
        return se_kit::pinTable(
            pin<&Module::datas_path_>("Datas Path", nullptr, "qzw", IO_FILENAME),
            pin<&Module::see_and_listen_>("See & Listen", "0", vorlane::enumText<kOffOn>()),
            pin<&Module::mode_>("Mode", "0", vorlane::kModePinList),
            pin<&Module::wave_quality_>("Wave Quality", "2", vorlane::kQualityPinList),
            pin<&Module::type_>("TYPE", "0", "SINE=0,TRI=1,SAW=2,SQR=3,FREE=4"),
            pin<&Module::wave_number_>("Wave Nbr", "10", "range 0,255"),
            pin<&Module::gui_com_pin_>("gui_com_pin", nullptr, nullptr, IO_PANEL_LINK),
            se_kit::panelPin<Module>(DR_IN, DT_FLOAT, "Val from DSP", nullptr, nullptr, IO_PANEL_LINK | IO_PANEL_ONLY));
    }
    void open() override;
    void onPinStatusChange(int pin) override;

    void sleepRoutine(int start_offset, int sample_count);

private:
    void loadAndSend();

    // Pin variables.
    se_kit::TextIn datas_path_;
    se_kit::EnumIn see_and_listen_;
    se_kit::EnumIn mode_;
    se_kit::EnumIn wave_quality_{2};
    se_kit::EnumIn type_;
    se_kit::EnumIn wave_number_{10};
    se_kit::FloatOut gui_com_pin_;  // an output that is never written

    std::int16_t first_event_ = 0;
    // Clock of the latest load. If the first event is "See & Listen" itself at clock 0, the second
    // test sees 0 again and the file is read once, not twice.
    std::int64_t last_load_clock_ = 0;
    Picture picture_{};
    StatusText text_{};
    WavePictureLoader loader_;
};

static_assert(se_kit::pinNamed(Module::pins(), kSeeAndListen, "See & Listen") &&
              se_kit::pinNamed(Module::pins(), kValFromDsp, "Val from DSP"));

}  // namespace vorlane::osc_display
