// "QZ Oscillator 2": the wavetable oscillator with sync, fed by the loader "INIT QZ Oscillator 2".
#include "modules/qz-osc2/oscillator_module.h"

using Module = qz_osc::OscillatorModule<true>;

SE_DECLARE_MODULE(Module, "QZ Oscillator 2", "QZ Oscillator 2 v2.0")
