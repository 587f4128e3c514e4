// "QZ-4-ALLMOD": four inputs, each scaled by its own amount, behind "On" (frame in allmod_mixer.h).
#include "modules/qz-mod-sums/allmod_mixer.h"

SE_DECLARE_MODULE(vorlane::allmod::FourAllmod, "QZ-4-ALLMOD", "QZ-4-ALLMOD v1.0")
