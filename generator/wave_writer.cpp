#include "generator/wave_writer.h"

#include "common/float_file.h"

namespace qz {

bool write_wave_file(const std::string& target, const float* data, long count) {
    return !vorlane::replaceWithFloats(target, data, count);
}

}  // namespace qz
