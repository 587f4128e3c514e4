// "QZ Oscillator 2": the wavetable oscillator with sync, fed by the loader "INIT QZ Oscillator 2".
#include "modules/qz-osc2/oscillator_module.h"

SE_DECLARE_MODULE(vorlane::osc::OscillatorModule<true>, "QZ Oscillator 2", "QZ Oscillator 2 v2.0")
