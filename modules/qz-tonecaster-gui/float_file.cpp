/*
 * Stores float arrays as little-endian files and text as whole files, using C stdio. Both writers
 * hand an open mode and a callback to one shared template, which fills a temporary file, closes it
 * and only then moves it to the target name. Reading goes straight to the named file and converts
 * the values in place afterwards.
 */
#include "float_file.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace vorlane::designer {
namespace {

// Files are little-endian; only a big-endian machine has anything to turn around.
void to_or_from_little_endian(float* values, long count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (long i = 0; i < count; ++i) {
            const std::uint32_t b = std::bit_cast<std::uint32_t>(values[i]);
            // Reverses the four bytes: 0x3F800000 (1.0f) becomes 0x0000803F. Doing it twice
            // restores the value, so the same swap serves reading and writing.
            values[i] = std::bit_cast<float>((b >> 24) | ((b >> 8) & 0xFF00u) | ((b << 8) & 0xFF0000u) | (b << 24));
        }
    } else {
        (void)values;
        (void)count;
    }
}

// The temporary file sits in the target's own folder, so the rename stays within one file system.
std::string temporary_path_for(const std::string& path) { return path + ".tmp"; }

// Moves the finished temporary file over the target. Some platforms refuse to rename over an
// existing file; there the old file is removed first.
bool move_into_place(const std::string& temporary, const std::string& path) {
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(path.c_str());
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

template <class WriteContent>
bool replace_file(const std::string& path, const char* open_mode, WriteContent write_content) {
    const std::string temporary = temporary_path_for(path);
    std::FILE* file = std::fopen(temporary.c_str(), open_mode);
    if (file == nullptr) return false;
    const bool written = write_content(file);
    // Buffered data may reach the disk only here, so a full disk can show up at close even though
    // the write succeeded. The file is closed after a failed write too, before it is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return false;
    }
    return move_into_place(temporary, path);
}

}  // namespace

long read_floats(const std::string& path, float* out, long count) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return kOpenFailed;
    // A negative count becomes 0 instead of wrapping to a huge size_t.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    const long got = static_cast<long>(std::fread(out, sizeof(float), wanted, file));
    std::fclose(file);
    // Only the floats that arrived are converted; the rest of `out` is still the caller's.
    to_or_from_little_endian(out, got);
    return got;
}

bool can_open_for_reading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool replace_with_floats(const std::string& path, const float* values, long count) {
    return replace_file(path, "wb", [&](std::FILE* file) {
        if constexpr (std::endian::native == std::endian::big) {
            for (long i = 0; i < count; ++i) {
                // Swaps a copy, because the caller's array is const.
                float value = values[i];
                to_or_from_little_endian(&value, 1);
                if (std::fwrite(&value, sizeof(float), 1, file) != 1) return false;
            }
            return true;
        } else {
            return std::fwrite(values, sizeof(float), static_cast<std::size_t>(count), file) ==
                   static_cast<std::size_t>(count);
        }
    });
}

bool replace_with_text(const std::string& path, const std::string& text) {
    return replace_file(path, "w",
                        [&](std::FILE* file) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); });
}

}  // namespace vorlane::designer
