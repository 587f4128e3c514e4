#pragma once
// Direct pixel access to a context's image, in Windows colour values.
#include "hostbind/gdi/gdi_records.h"
#include "hostbind/gdi/line_raster.h"

namespace vorlane::gdi {

// Fills the pixels of `box` (already inside the image) with a colour.
void fill_pixels(Context& context, const PixelBox& box, COLORREF colour);

// Sets one pixel; it must lie inside the image.
void set_pixel(Context& context, int64_t x, int64_t y, COLORREF colour);

COLORREF read_pixel(Context& context, int x, int y);

// `box` clipped to the image.
PixelBox clip_to_image(const Context& context, PixelBox box);

// Bracket direct writes: Cairo must finish its own drawing before, and learn of ours after.
void begin_pixel_writes(Context& context);
void end_pixel_writes(Context& context);

}  // namespace vorlane::gdi
