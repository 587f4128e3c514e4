// Device contexts over Cairo image surfaces: creation, pixel read-back, PNG.
#include "hostbind/gdi/gdi_surface.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "common/replace_file.h"
#include "hostbind/gdi/gdi_pixels.h"
#include "hostbind/gdi/gdi_registry.h"
#include "hostbind/gdi/gdi_stock.h"

using namespace vorlane::gdi;

namespace {

// Cairo's context holds its own reference to the surface, so both are released. Selections are not
// touched: a registered context must go through unregister_context first, or its objects keep
// their counts.
void free_context(Context* context) {
    if (context->cairo != nullptr) cairo_destroy(context->cairo);
    if (context->surface != nullptr) cairo_surface_destroy(context->surface);
    delete context;
}

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    // A short write becomes an error status, which makes cairo_surface_write_to_png_stream fail
    // and the replaceFile callback return false.
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

extern "C" HDC gdi_surface_create(int width, int height, COLORREF fill) {
    if (width < 1 || height < 1 || width > GDI_SURFACE_MAX_SIZE || height > GDI_SURFACE_MAX_SIZE) return nullptr;
    auto* context = new (std::nothrow) Context;
    if (context == nullptr) return nullptr;
    context->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    context->cairo = cairo_create(context->surface);
    // cairo_create returns a context in an error state when the surface failed, so this one check
    // covers both calls.
    if (cairo_status(context->cairo) != CAIRO_STATUS_SUCCESS) {
        free_context(context);
        return nullptr;
    }
    context->width = width;
    context->height = height;
    context->pen = stock_object(BLACK_PEN);
    context->brush = stock_object(WHITE_BRUSH);
    context->font = stock_object(SYSTEM_FONT);
    // No selection has been counted yet, since register_context does that, so freeing the context
    // alone is enough.
    if (context->pen == nullptr || context->brush == nullptr || context->font == nullptr) {
        free_context(context);
        return nullptr;
    }
    // Filled before registration, so the handle becomes valid only with its pixels set.
    fill_pixels(*context, PixelBox{0, 0, width, height}, fill);
    return reinterpret_cast<HDC>(register_context(context));
}

extern "C" void gdi_surface_destroy(HDC dc) {
    Context* context = find_context(dc);
    // The lock is released between the two calls; unregister_context returns true to one caller
    // only, and that one frees the context.
    if (context == nullptr || !unregister_context(context)) return;
    free_context(context);
}

extern "C" int gdi_surface_width(HDC dc) {
    const Context* context = find_context(dc);
    return context != nullptr ? context->width : 0;
}

extern "C" int gdi_surface_height(HDC dc) {
    const Context* context = find_context(dc);
    return context != nullptr ? context->height : 0;
}

extern "C" COLORREF gdi_surface_pixel(HDC dc, int x, int y) {
    Context* context = find_context(dc);
    // With width 10, x = 9 is read and x = 10 gives CLR_INVALID.
    if (context == nullptr || x < 0 || y < 0 || x >= context->width || y >= context->height) return CLR_INVALID;
    return read_pixel(*context, x, y);
}

extern "C" BOOL gdi_surface_write_png(HDC dc, const char* path) {
    Context* context = find_context(dc);
    if (context == nullptr || path == nullptr || *path == '\0') return FALSE;
    // Finishes drawing that Cairo may still hold back, so that the image is complete before it is
    // encoded.
    cairo_surface_flush(context->surface);
    const std::error_code error = vorlane::replaceFile(path, [context](std::FILE* file) {
        return cairo_surface_write_to_png_stream(context->surface, write_to_file, file) == CAIRO_STATUS_SUCCESS;
    });
    if (error) {
        errno = error.value();  // the reason, for the caller's message
        return FALSE;
    }
    return TRUE;
}
