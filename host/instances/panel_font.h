#pragma once
// The font style "tty" that panels ask for: the drawing layer's monospace font and colours.
#include <cstdint>
#include <cstring>

namespace vorlane::host {

struct TtyStyle {
    void* font = nullptr;           // an HFONT that lives as long as the drawing library
    int32_t text_colour = 0;        // 0x00BBGGRR
    int32_t background_colour = 0;  // negative: no background
    int32_t pixel_height = 0;
};

TtyStyle ttyStyle();

inline constexpr const char* kTtyFaceName = "monospace";

// Fills a panel's font record for "tty" and returns the font the panel selects. One fill for
// both interface versions: SEFontInfo (version 2) and MpFontInfo (version 3) share their fields.
template <class FontRecord>
void* fillTtyFontInfo(FontRecord& info) {
    const TtyStyle style = ttyStyle();
    info.size = style.pixel_height;
    info.color = style.text_colour;
    info.color_background = style.background_colour;
    info.flags = 0;
    info.font_height = style.pixel_height;
    std::memset(info.facename, 0, sizeof info.facename);
    std::strncpy(info.facename, kTtyFaceName, sizeof info.facename - 1);
    return style.font;
}

}  // namespace vorlane::host
