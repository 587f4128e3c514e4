/*
 * Moves raw float arrays between memory and disk, swapping bytes on big-endian machines. Reading
 * goes through openRegular, which has one version for POSIX and one for other platforms, and
 * RegularFile then owns the stream it returns. Successive reads share that stream's position, so
 * after firstNonFinite a caller must rewind before reading the same floats again. Writing does not
 * use RegularFile: it hands one complete buffer to replaceFileWith.
 */
#include "common/float_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "common/replace_file.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define VORLANE_POSIX_FILES 1
#else
#include <filesystem>
#endif

namespace vorlane {
namespace {

// Files are little-endian; only a big-endian machine has anything to turn around.
void fromLittleEndian(float* values, long count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (long i = 0; i < count; ++i) {
            const std::uint32_t b = std::bit_cast<std::uint32_t>(values[i]);
            // Reverses the four bytes: 0x0000803F as loaded becomes 0x3F800000, which is 1.0f.
            values[i] = std::bit_cast<float>((b >> 24) | ((b >> 8) & 0xFF00u) | ((b << 8) & 0xFF0000u) | (b << 24));
        }
    } else {
        (void)values;
        (void)count;
    }
}

#if VORLANE_POSIX_FILES
// Opening without waiting (a FIFO would wait for a writer), then looking at what was opened:
// nothing is in the way between the look and the read.
std::FILE* openRegular(const std::string& path, long& size) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    // O_NONBLOCK was needed only for the open; it is cleared so that later reads block as usual.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // On success the stream owns the descriptor and fclose closes both; on failure it must still
    // be closed here.
    std::FILE* stream = ::fdopen(descriptor, "rb");
    if (stream == nullptr) {
        ::close(descriptor);
        return nullptr;
    }
    size = static_cast<long>(status.st_size);
    return stream;
}
#else
std::FILE* openRegular(const std::string& path, long& size) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return nullptr;
    // If the seek fails, size keeps the -1 the constructor put there.
    if (std::fseek(stream, 0, SEEK_END) == 0) size = std::ftell(stream);
    std::rewind(stream);
    return stream;
}
#endif

}  // namespace

RegularFile::RegularFile(std::string_view path) {
    // c_str() would end at an embedded NUL and open a different, shorter name.
    if (path.empty() || path.find('\0') != std::string_view::npos) return;
    long size = -1;
    stream_ = openRegular(std::string(path), size);
    if (stream_ != nullptr) size_ = size;
}

RegularFile::~RegularFile() {
    if (stream_ != nullptr) std::fclose(stream_);
}

long RegularFile::readFloats(float* out, long count) {
    if (stream_ == nullptr || count <= 0) return 0;
    const long got = static_cast<long>(std::fread(out, sizeof(float), static_cast<std::size_t>(count), stream_));
    fromLittleEndian(out, got);
    return got;
}

bool RegularFile::rewind() {
    if (stream_ == nullptr) return false;
    std::rewind(stream_);
    return true;
}

long readFloats(std::string_view path, float* out, long count) {
    RegularFile file(path);
    if (!file) return kNotOpened;
    return file.readFloats(out, count);
}

long firstNonFinite(RegularFile& file, long from, long count) {
    float piece[1024];
    for (long at = 0; at < count;) {
        const long want = std::min(static_cast<long>(std::size(piece)), count - at);
        const long got = file.readFloats(piece, want);
        // With from = 1500, the first piece of 1024 is read but not checked, the second is checked
        // from its index 476, and later ones from 0.
        for (long i = std::max(from - at, 0L); i < got; ++i)
            if (!std::isfinite(piece[i])) return at + i;
        // Tested after the scan, so a bad value in a short last piece is reported ahead of
        // kEndsEarly.
        if (got < want) return kEndsEarly;
        at += got;
    }
    return kAllFinite;
}

bool canOpenForReading(std::string_view path) { return static_cast<bool>(RegularFile(path)); }

std::error_code replaceWithFloats(std::string_view target, const float* values, long count) {
    // A negative count would turn into a huge size in the cast below.
    if (count < 0) return std::make_error_code(std::errc::invalid_argument);
    const auto bytes = static_cast<std::size_t>(count) * sizeof(float);
    if constexpr (std::endian::native == std::endian::little) {
        return replaceFileWith(target, values, bytes);
    } else {
        // The caller's values are const, so the swap works on a copy.
        std::vector<float> swapped(values, values + count);
        fromLittleEndian(swapped.data(), count);  // the same swap, either way
        return replaceFileWith(target, swapped.data(), bytes);
    }
}

}  // namespace vorlane
