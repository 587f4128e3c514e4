// "INIT QZ Oscillator 2 ns": the wave blocks of the oscillator without sync.
#include "modules/qz-osc-init/loader_names.h"

namespace vorlane::wave_loader {
const LoaderNames kLoaderNames{"INIT QZ Oscillator 2 ns", "INIT QZ Oscillator 2 ns v1.0", vorlane::kWaveBlocksNoSync};
}  // namespace vorlane::wave_loader
