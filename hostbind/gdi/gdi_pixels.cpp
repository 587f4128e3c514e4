/*
 * Reads and writes the pixels of a context's Cairo image surface directly, translating between
 * Windows and Cairo colour order. fill_pixels() and read_pixel() synchronise with Cairo
 * themselves, whereas callers of set_pixel() must put the begin and end calls around their writes.
 * Coordinates are not checked on access, so boxes go through clip_to_image() first.
 */
#include "hostbind/gdi/gdi_pixels.h"

#include <algorithm>

namespace vorlane::gdi {
namespace {

// Cairo's RGB24 pixel is a native 32-bit 0x??RRGGBB; Windows colours are 0x00BBGGRR.
uint32_t to_cairo(COLORREF colour) {
    // Red and blue trade places: 0x00332211 becomes 0xFF112233.
    return 0xFF000000u | (GetRValue(colour) << 16u) | (GetGValue(colour) << 8u) | GetBValue(colour);
}

uint32_t* row(Context& context, int64_t y) {
    unsigned char* data = cairo_image_surface_get_data(context.surface);
    const int stride = cairo_image_surface_get_stride(context.surface);
    // The stride counts bytes, so it is applied before the cast to 32-bit pixels.
    return reinterpret_cast<uint32_t*>(data + y * stride);
}

}  // namespace

void begin_pixel_writes(Context& context) { cairo_surface_flush(context.surface); }

void end_pixel_writes(Context& context) { cairo_surface_mark_dirty(context.surface); }

PixelBox clip_to_image(const Context& context, PixelBox box) {
    box.x0 = std::max<int64_t>(box.x0, 0);
    box.y0 = std::max<int64_t>(box.y0, 0);
    box.x1 = std::min<int64_t>(box.x1, context.width);
    box.y1 = std::min<int64_t>(box.y1, context.height);
    // A box wholly outside comes back empty or inverted, such as 50 to 40 on an image 40 wide;
    // fill_pixels() and the loops in LineTo then do nothing.
    return box;
}

void fill_pixels(Context& context, const PixelBox& box, COLORREF colour) {
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
    const uint32_t value = to_cairo(colour);
    begin_pixel_writes(context);
    for (int64_t y = box.y0; y < box.y1; ++y) std::fill(row(context, y) + box.x0, row(context, y) + box.x1, value);
    end_pixel_writes(context);
}

void set_pixel(Context& context, int64_t x, int64_t y, COLORREF colour) { row(context, y)[x] = to_cairo(colour); }

COLORREF read_pixel(Context& context, int x, int y) {
    // Brings drawing Cairo still holds back into the image memory. Nothing is written, so the
    // surface need not be marked dirty.
    cairo_surface_flush(context.surface);
    const uint32_t value = row(context, y)[x];
    return RGB((value >> 16) & 0xFFu, (value >> 8) & 0xFFu, value & 0xFFu);
}

}  // namespace vorlane::gdi
