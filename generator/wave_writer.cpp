#include "generator/wave_writer.h"

#include "common/float_file.h"

namespace vorlane::generator {

bool writeWaveFile(const std::string& target, const float* data, long count) {
    return !vorlane::replaceWithFloats(target, data, count);
}

}  // namespace vorlane::generator
