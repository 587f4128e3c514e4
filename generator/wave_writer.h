#pragma once
// Writes a wave file so that no reader ever sees half of it: the floats go to a temporary
// file in the target's folder, which replaces the target only once it is complete.
#include <string>

namespace vorlane::generator {

// False when the file could not be written completely (the target is then left as it was).
// Temporary files that killed runs left for the same target are removed first.
bool writeWaveFile(const std::string& target, const float* data, long count);

}  // namespace vorlane::generator
