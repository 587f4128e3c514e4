// "INIT QZ Oscillator 2": the wave blocks of the oscillator with sync.
#include "modules/qz-osc-init/loader_names.h"

namespace vorlane::wave_loader {
const LoaderNames kLoaderNames{"INIT QZ Oscillator 2", "INIT QZ Oscillator 2 v1.0", vorlane::kWaveBlocksSync};
}  // namespace vorlane::wave_loader
