// "QZ-6-MOD": six modulation sources, each scaled by its own amount (frame in mod_scaler.h).
#include "modules/qz-mod-sums/mod_scaler.h"

SE_DECLARE_MODULE(vorlane::mod_scalers::SixModScaler, "QZ-6-MOD", "QZ-6-MOD v1.0")
