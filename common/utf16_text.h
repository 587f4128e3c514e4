/*
 * Converts whole strings between the two encodings; each loop decodes one code point at a time and
 * hands it to an append helper that encodes it. Malformed input never stops a conversion.
 * appendUtf16 itself replaces surrogate and out-of-range codes, whereas appendUtf8 relies on its
 * caller having done so.
 */
#pragma once
// Text between UTF-8 (8-bit strings: the host, version-2 pins, file names) and UTF-16
// (version-3 pins). Broken sequences and lone surrogates become U+FFFD rather than being dropped
// silently. Standard library only: the host and the modules share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

namespace utf16_detail {

inline constexpr char32_t kReplacement = 0xFFFD;

inline void appendUtf16(std::u16string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
    if (code >= 0x10000) {
        // U+1F600 leaves 0xF600: its upper ten bits give 0xD83D, its lower ten 0xDE00.
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
}

inline void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        // U+20AC comes out as E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace utf16_detail

inline std::u16string utf8ToUtf16(std::string_view text) {
    using utf16_detail::appendUtf16;
    using utf16_detail::kReplacement;
    std::u16string out;
    // No sequence yields more UTF-16 units than it has bytes, so this is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Length 0 is a stray continuation byte or an impossible lead; the second test keeps the
        // loop below inside `text`.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool good = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            good = good && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!good) {
            appendUtf16(out, kReplacement);
            // Only the lead is skipped, so E2 41 42 gives U+FFFD, "A" and "B".
            ++i;
            continue;
        }
        // A surrogate encoded in three bytes, such as ED A0 80, becomes a single U+FFFD here.
        appendUtf16(out, code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

inline std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Only this unit is replaced; the one after it is decoded in its own turn.
            code = utf16_detail::kReplacement;
        }
        utf16_detail::appendUtf8(out, code);
    }
    return out;
}

}  // namespace vorlane
