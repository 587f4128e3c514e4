#ifndef VORLANE_HOSTBIND_GDI_SURFACE_H
#define VORLANE_HOSTBIND_GDI_SURFACE_H
/* Host side of the drawing layer: a device context over an image that a panel
 * paints into, read back by pixel or saved as PNG; and the host's font for the
 * style "tty" that panels ask for at each paint. */

#include <stdint.h>

#include "hostbind/gdi/gdi.h"

#ifndef VORLANE_GDI_API
#define VORLANE_GDI_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define GDI_SURFACE_MAX_SIZE 32767

/* A device context over a width x height image filled with `fill`
 * (RGB(0, 0, 0) for black). Defaults as on Windows: black 1-pixel pen, white
 * brush, black text on an opaque white background, left/top alignment, the
 * monospace font, current position (0, 0).
 * NULL when a size is outside 1..GDI_SURFACE_MAX_SIZE or memory runs out. */
VORLANE_GDI_API HDC gdi_surface_create(int width, int height, COLORREF fill);

/* Frees the context and its image. Objects still selected into it stay valid
 * (they belong to whoever created them); ones already deleted are freed now. */
VORLANE_GDI_API void gdi_surface_destroy(HDC dc);

VORLANE_GDI_API int gdi_surface_width(HDC dc);  /* 0 for a bad context */
VORLANE_GDI_API int gdi_surface_height(HDC dc); /* 0 for a bad context */

/* The pixel at (x, y) as 0x00BBGGRR; CLR_INVALID outside the image or for a bad context. */
VORLANE_GDI_API COLORREF gdi_surface_pixel(HDC dc, int x, int y);

/* Writes the image as PNG to `path`: into a temporary file beside it, then
 * renamed, so the file appears complete or not at all. TRUE on success; on
 * failure errno holds the reason. */
VORLANE_GDI_API BOOL gdi_surface_write_png(HDC dc, const char* path);

/* What the host hands a panel for a font style. */
typedef struct GdiFontStyle {
    COLORREF text_colour;
    int32_t background_colour; /* 0x00BBGGRR, or negative for no background fill */
    int32_t pixel_height;      /* character height of the font, in pixels */
} GdiFontStyle;

/* The host's style "tty": light grey text RGB(220, 220, 220) on
 * RGB(40, 44, 52), DejaVu Sans Mono 7 px. Fills `style` when it is not NULL
 * and returns the font, which lives as long as the library (like a stock
 * object, DeleteObject on it does nothing). */
VORLANE_GDI_API HFONT gdi_tty_font(GdiFontStyle* style);

#ifdef __cplusplus
}
#endif

#endif /* VORLANE_HOSTBIND_GDI_SURFACE_H */
