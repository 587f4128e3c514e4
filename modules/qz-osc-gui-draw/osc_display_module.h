#pragma once
// Processing side of "OSC-GUI-DRAW": reads the wave chosen on its pins when asked and sends
// the 512-byte picture ("draw") and the status text ("text") to its panel. It makes no sound.
#include <cstdint>

#include "hostbind/v2/SEModule_base.h"
#include "modules/qz-osc-gui-draw/wave_picture.h"

namespace vorlane::osc_display {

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

class Module : public SEModule_base {
public:
    using SEModule_base::SEModule_base;

    bool getPinProperties(int index, PinDescription* pin) override;
    void open() override;
    void onPinStatusChange(int pin) override;

    void sleepRoutine(int start_offset, int sample_count);

private:
    void loadAndSend();

    // Pin variables.
    char* datas_path_ = nullptr;
    short see_and_listen_ = 0;
    short mode_ = 0;
    short wave_quality_ = 2;
    short type_ = 0;
    short wave_number_ = 10;
    float gui_com_pin_ = 0.0f;  // an output that is never written

    std::int16_t first_event_ = 0;
    std::int64_t last_load_clock_ = 0;
    Picture picture_{};
    StatusText text_{};
    WavePictureLoader loader_;
};

}  // namespace vorlane::osc_display
