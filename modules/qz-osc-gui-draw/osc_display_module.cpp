#include "modules/qz-osc-gui-draw/osc_display_module.h"

#include "modules/qz-osc-gui-draw/osc_display_panel.h"

namespace vorlane::osc_display {

bool Module::getPinProperties(int index, PinDescription* pin) {
    switch (index) {
        case kDatasPath:
            pin->variable_address = &datas_path_;
            pin->direction = DR_IN;
            pin->datatype = DT_TEXT;
            pin->name = "Datas Path";
            pin->datatype_extra = "qzw";
            pin->flags = IO_FILENAME;
            break;
        case kSeeAndListen:
            pin->variable_address = &see_and_listen_;
            pin->direction = DR_IN;
            pin->datatype = DT_ENUM;
            pin->name = "See & Listen";
            pin->default_value = "0";
            pin->datatype_extra = "off=0,on=1";
            break;
        case kMode:
            pin->variable_address = &mode_;
            pin->direction = DR_IN;
            pin->datatype = DT_ENUM;
            pin->name = "Mode";
            pin->default_value = "0";
            pin->datatype_extra = "OSC=0,LFO=1";
            break;
        case kWaveQuality:
            pin->variable_address = &wave_quality_;
            pin->direction = DR_IN;
            pin->datatype = DT_ENUM;
            pin->name = "Wave Quality";
            pin->default_value = "2";
            pin->datatype_extra = "LOW=1,MED=2,HI=3";
            break;
        case kType:
            pin->variable_address = &type_;
            pin->direction = DR_IN;
            pin->datatype = DT_ENUM;
            pin->name = "TYPE";
            pin->default_value = "0";
            pin->datatype_extra = "SINE=0,TRI=1,SAW=2,SQR=3,FREE=4";
            break;
        case kWaveNumber:
            pin->variable_address = &wave_number_;
            pin->direction = DR_IN;
            pin->datatype = DT_ENUM;
            pin->name = "Wave Nbr";
            pin->default_value = "10";
            pin->datatype_extra = "range 0,255";
            break;
        case kGuiComPin:
            pin->variable_address = &gui_com_pin_;
            pin->direction = DR_OUT;
            pin->datatype = DT_FLOAT;
            pin->name = "gui_com_pin";
            pin->flags = 65792;
            break;
        case kValFromDsp:
            // A panel-side pin: no variable on this side.
            pin->direction = DR_IN;
            pin->datatype = DT_FLOAT;
            pin->name = "Val from DSP";
            pin->flags = 66816;
            break;
        default:
            return false;
    }
    return true;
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

SE_DECLARE_MODULE_WITH_PANEL(vorlane::osc_display::Module, vorlane::osc_display::GuiModule, "OSC-GUI-DRAW", "OSC-GUI-DRAW")
