/*
 * Asks the drawing layer for its monospace font and repacks the style for panel font records.
 */
#include "host/instances/panel_font.h"

#include "hostbind/gdi/gdi_surface.h"

namespace vorlane::host {

TtyStyle ttyStyle() {
    GdiFontStyle style{};
    HFONT font = gdi_tty_font(&style);
    return {font, static_cast<int32_t>(style.text_colour), style.background_colour, style.pixel_height};
}

}  // namespace vorlane::host
