#include "modules/qz-osc-gui-draw/osc_display_module.h"

#include "modules/qz-osc-gui-draw/osc_display_panel.h"

namespace vorlane::osc_display {

bool Module::getPinProperties(int index, PinDescription* pin) {
    switch (index) {
        case kDatasPath:
            return describePin(pin, &datas_path_, DR_IN, DT_TEXT, "Datas Path", nullptr, "qzw", IO_FILENAME);
        case kSeeAndListen:
            return describePin(pin, &see_and_listen_, DR_IN, DT_ENUM, "See & Listen", "0", "off=0,on=1");
        case kMode: return describePin(pin, &mode_, DR_IN, DT_ENUM, "Mode", "0", "OSC=0,LFO=1");
        case kWaveQuality:
            return describePin(pin, &wave_quality_, DR_IN, DT_ENUM, "Wave Quality", "2", "LOW=1,MED=2,HI=3");
        case kType: return describePin(pin, &type_, DR_IN, DT_ENUM, "TYPE", "0", "SINE=0,TRI=1,SAW=2,SQR=3,FREE=4");
        case kWaveNumber: return describePin(pin, &wave_number_, DR_IN, DT_ENUM, "Wave Nbr", "10", "range 0,255");
        case kGuiComPin:
            return describePin(pin, &gui_com_pin_, DR_OUT, DT_FLOAT, "gui_com_pin", nullptr, nullptr, 65792);
        // A panel-side pin: no variable on this side.
        case kValFromDsp: return describePin(pin, nullptr, DR_IN, DT_FLOAT, "Val from DSP", nullptr, nullptr, 66816);
        default: return false;
    }
}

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
    loader_.load(WaveChoice{datas_path_, mode_, wave_quality_, type_, wave_number_}, picture_, text_);
    sendToPanel(kPicturePoints, fourcc("draw"), picture_.data());
    sendToPanel(kStatusTextBytes, fourcc("text"), text_.data());
}

}  // namespace vorlane::osc_display

SE_DECLARE_MODULE_WITH_PANEL(vorlane::osc_display::Module, vorlane::osc_display::GuiModule, "OSC-GUI-DRAW",
                             "OSC-GUI-DRAW")
