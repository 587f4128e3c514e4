#pragma once
// Version-2 modules state their own texts (module names, pin names, enumeration lists) in the
// Windows-1252 code page ("Max/n°" ends in the byte 0xB0). The host shows and matches them as UTF-8.
#include <string>
#include <string_view>

namespace vorlane::host {

std::string windows1252ToUtf8(std::string_view text);

}  // namespace vorlane::host
