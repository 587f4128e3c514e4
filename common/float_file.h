#pragma once
// Files of little-endian 32-bit floats (settings blocks, wave files). Only regular files are
// opened for reading: a folder, a FIFO, a device or anything else that is not a plain file counts as a
// file that does not open, and opening never waits for a writer.
#include <cstdio>
#include <string_view>
#include <system_error>

namespace vorlane {

// A regular file open for binary reading, closed when the object goes.
class RegularFile {
public:
    explicit RegularFile(std::string_view path);  // a name holding a NUL byte opens nothing
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    explicit operator bool() const { return stream_ != nullptr; }
    // Size in bytes when it was opened; -1 when it did not open.
    long size() const { return size_; }
    // Reads up to `count` floats from the current position into `out`; the number of whole
    // floats read (0 when it did not open).
    long readFloats(float* out, long count);
    // Back to the start; false when it did not open.
    bool rewind();
    std::FILE* stream() const { return stream_; }

private:
    std::FILE* stream_ = nullptr;
    long size_ = -1;
};

inline constexpr long kNotOpened = -1;

// What firstNonFinite finds when every float it looks at is a number, and when the file ends first.
inline constexpr long kAllFinite = -1;
inline constexpr long kEndsEarly = -2;

// Reads the next `count` floats of `file` (from its present position, in small pieces) and
// returns the index, counted from that position, of the first one at or after `from` that is a
// NaN or an infinity; kAllFinite when there is none, kEndsEarly when the file holds fewer than
// `count` floats. A damaged or foreign file with a valid header shows itself this way.
long firstNonFinite(RegularFile& file, long from, long count);

// Reads up to `count` floats from the start of the file at `path` into `out`. Returns the number
// of whole floats read (what lies beyond them in `out` is left as it was), or kNotOpened when
// `path` is not a regular file that opens.
long readFloats(std::string_view path, float* out, long count);

// True when `path` is a regular file that opens for reading.
bool canOpenForReading(std::string_view path);

// Replaces the file at `target` with `count` floats, little-endian, through a temporary file
// (replace_file.h): on failure the earlier file is left as it was.
std::error_code replaceWithFloats(std::string_view target, const float* values, long count);

}  // namespace vorlane
