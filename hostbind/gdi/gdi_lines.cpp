// Lines and filled rectangles, written pixel by pixel without anti-aliasing.
#include "hostbind/gdi/gdi_pixels.h"
#include "hostbind/gdi/gdi_registry.h"

using namespace vorlane::gdi;

extern "C" BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    Context* context = find_context(dc);
    if (context == nullptr) return FALSE;
    if (previous != nullptr) *previous = context->position;
    context->position = POINT{x, y};
    return TRUE;
}

extern "C" BOOL LineTo(HDC dc, int x, int y) {
    Context* context = find_context(dc);
    if (context == nullptr) return FALSE;
    const POINT from = context->position;
    // The position moves even when the pen draws nothing, so a chain of LineTo calls stays
    // connected. The old position has to be copied first.
    context->position = POINT{x, y};
    const Object& pen = *context->pen;
    if (!pen.draws) return TRUE;

    // A wider pen stamps a square centred on each pixel of the 1-pixel line.
    const int64_t before = (pen.pen_width - 1) / 2;
    // The odd pixel of an even width goes right and down: width 4 gives 1 before and 2 after,
    // width 1 gives 0 and 0.
    const int64_t after = pen.pen_width - 1 - before;
    // Holds the line pixels whose stamp can touch the image. With 2 after, a centre at x = -2
    // still paints column 0.
    const PixelBox reach{-after, -after, context->width + before, context->height + before};
    // One bracket serves the whole line, since set_pixel() neither flushes nor marks the surface.
    begin_pixel_writes(*context);
    rasterise_line(from.x, from.y, x, y, reach, [&](int64_t px, int64_t py) {
        // Clipping each stamp meets set_pixel()'s demand for coordinates inside the image.
        const PixelBox stamp =
            clip_to_image(*context, PixelBox{px - before, py - before, px + after + 1, py + after + 1});
        for (int64_t sy = stamp.y0; sy < stamp.y1; ++sy) {
            for (int64_t sx = stamp.x0; sx < stamp.x1; ++sx) set_pixel(*context, sx, sy, pen.colour);
        }
    });
    end_pixel_writes(*context);
    return TRUE;
}

extern "C" int FillRect(HDC dc, const RECT* rect, HBRUSH brush_handle) {
    Context* context = find_context(dc);
    const Object* brush = find_object(brush_handle);
    if (context == nullptr || rect == nullptr || brush == nullptr || brush->kind != ObjectKind::brush) return 0;
    // A hollow brush counts as success, as does a rectangle that clips to nothing.
    if (!brush->draws) return 1;
    // The right and bottom edges are left out, as on Windows.
    fill_pixels(*context, clip_to_image(*context, PixelBox{rect->left, rect->top, rect->right, rect->bottom}),
                brush->colour);
    return 1;
}
