#pragma once
// The font style "tty" that panels ask for: the drawing layer's monospace font and colours.
#include <cstdint>

namespace vorlane::host {

struct TtyStyle {
    void* font = nullptr;           // an HFONT that lives as long as the drawing library
    int32_t text_colour = 0;        // 0x00BBGGRR
    int32_t background_colour = 0;  // negative: no background
    int32_t pixel_height = 0;
};

TtyStyle ttyStyle();

inline constexpr const char* kTtyFaceName = "monospace";

}  // namespace vorlane::host
