#include "generator/wave_writer.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vorlane::generator {

// Wave files are little-endian floats; the buffers are written as they lie in memory.
static_assert(std::endian::native == std::endian::little, "wave files are written byte for byte from memory");

bool writeWaveFile(const std::string& target, const float* data, long count) {
    const std::string temporary = target + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written =
        std::fwrite(data, sizeof(float), static_cast<std::size_t>(count), file) == static_cast<std::size_t>(count);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    // filesystem::rename replaces an existing target on every platform (std::rename does not on Windows).
    if (written && closed) std::filesystem::rename(temporary, target, error);
    if (!written || !closed || error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace vorlane::generator
