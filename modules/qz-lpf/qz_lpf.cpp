// "QZ-LPF over Vorlane": the multimode filter with 32 modes.
#include "modules/qz-lpf/filter_module.h"

SE_DECLARE_MODULE(vorlane::filter::FilterModule, "QZ-LPF over Vorlane", "QZ-LPF over Vorlane v2.5")
