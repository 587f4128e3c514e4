#include "generator/wave_writer.h"

#include "common/float_file.h"
#include "common/replace_file.h"

namespace vorlane::generator {

bool writeWaveFile(const std::string& target, const float* data, long count) {
    vorlane::removeStaleTemporaries(target);  // left by a run killed while writing
    return !vorlane::replaceWithFloats(target, data, count);
}

}  // namespace vorlane::generator
