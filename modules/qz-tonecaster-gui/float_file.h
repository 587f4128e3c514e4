#pragma once
// Little-endian float files (settings blocks and wave files), read and written with the C file
// functions: one open, one transfer, one close per call.
#include <cstddef>
#include <string>

namespace vorlane::designer {

inline constexpr long kOpenFailed = -1;

// Reads up to `count` floats from the start of the file into `out`.
// Returns the number of whole floats read, or kOpenFailed when the file cannot be opened.
long read_floats(const std::string& path, float* out, long count);

// True when the file can be opened for reading.
bool can_open_for_reading(const std::string& path);

// Writes `count` floats as the whole content of `path`, through a temporary file beside it
// that replaces the old file only once it is complete. False (old file untouched) on failure.
bool replace_with_floats(const std::string& path, const float* values, long count);

// Replaces `path` with `text` the same way, written in text mode.
bool replace_with_text(const std::string& path, const std::string& text);

}  // namespace vorlane::designer
