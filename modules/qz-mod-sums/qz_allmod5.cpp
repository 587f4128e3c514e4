// "QZ-5-ALLMOD": five inputs, each scaled by its own amount, behind "On" (frame in allmod_mixer.h).
#include "modules/qz-mod-sums/allmod_mixer.h"

SE_DECLARE_MODULE(vorlane::allmod::FiveAllmod, "QZ-5-ALLMOD", "QZ-5-ALLMOD v1.0")
