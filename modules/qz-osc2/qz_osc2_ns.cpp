// "QZ Oscillator 2 nosync": the master oscillator without sync, fed by "INIT QZ Oscillator 2 ns".
// Same module frame and kernel as "QZ Oscillator 2"; it forms the wave phases before the phase
// advance and publishes its band fraction and table base on "kw out" / "vh out".
#include "modules/qz-osc2/oscillator_module.h"

SE_DECLARE_MODULE(vorlane::osc::OscillatorModule<false>, "QZ Oscillator 2 nosync", "QZ Oscillator 2 nosync v2.0")
