// "QZ-4-MOD": four modulation sources, each scaled by its own amount (frame in mod_scaler.h).
#include "modules/qz-mod-sums/mod_scaler.h"

SE_DECLARE_MODULE(vorlane::mod_scalers::FourModScaler, "QZ-4-MOD", "QZ-4-MOD v1.0")
