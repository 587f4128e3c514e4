#pragma once
// Text crossing between version-3 pins (UTF-16) and the host and version-2 pins (8-bit, UTF-8).
// Broken sequences become U+FFFD rather than being dropped silently.
#include <string>
#include <string_view>

namespace vorlane::host {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace vorlane::host
