#include "modules/qz-osc-gui-draw/osc_display_module.h"

#include "modules/qz-osc-gui-draw/osc_display_panel.h"

namespace vorlane::osc_display {

void Module::open() {
    // The routine is chosen before the base opens, as this module always did.
    setProcessRoutine(&Module::sleepRoutine);
    SEModule_base::open();
    text_.fill('\0');
    first_event_ = 1;
}

void Module::sleepRoutine(int, int) { requestSleep(); }

void Module::onPinStatusChange(int pin) {
    if (first_event_ != 0) {
        first_event_ = 0;
        loadAndSend();
        last_load_clock_ = sampleClock();
    }
    // Only a switch-on of "See & Listen" reloads, and only once per sample clock.
    const std::int64_t now = sampleClock();
    if (now != last_load_clock_ && pin == kSeeAndListen && see_and_listen_ == 1) {
        loadAndSend();
        last_load_clock_ = now;
    }
}

void Module::loadAndSend() {
    loader_.load(WaveChoice{datas_path_.text, mode_, wave_quality_, type_, wave_number_}, picture_, text_);
    sendToPanel(kPicturePoints, fourcc("draw"), picture_.data());
    sendToPanel(kStatusTextBytes, fourcc("text"), text_.data());
}

}  // namespace vorlane::osc_display

SE_DECLARE_MODULE_WITH_PANEL(vorlane::osc_display::Module, vorlane::osc_display::GuiModule, "OSC-GUI-DRAW",
                             "OSC-GUI-DRAW")
