/*
 * Copies text byte by byte, replacing ASCII control characters with visible escapes.
 */
#include "host/text/printable_text.h"

#include <cstdio>

namespace vorlane::host {

std::string printableText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
        if (code >= 0x20 && code != 0x7F) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            // An escape such as \x1B takes four characters plus the terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace vorlane::host
