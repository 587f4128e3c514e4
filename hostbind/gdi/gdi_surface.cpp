// Device contexts over Cairo image surfaces: creation, pixel read-back, PNG.
#include "hostbind/gdi/gdi_surface.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "hostbind/gdi/gdi_pixels.h"
#include "hostbind/gdi/gdi_registry.h"
#include "hostbind/gdi/gdi_stock.h"

using namespace vorlane::gdi;

namespace {

void free_context(Context* context) {
    if (context->cairo != nullptr) cairo_destroy(context->cairo);
    if (context->surface != nullptr) cairo_surface_destroy(context->surface);
    delete context;
}

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// A new file "<path>.tmp-<pid>-<n>", created with the usual permissions
// (0666 less the umask); its name goes to `name`. -1 when none can be made.
int create_temporary_beside(const char* path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = std::string(path) + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

}  // namespace

extern "C" HDC gdi_surface_create(int width, int height, COLORREF fill) {
    if (width < 1 || height < 1 || width > GDI_SURFACE_MAX_SIZE || height > GDI_SURFACE_MAX_SIZE) return nullptr;
    auto* context = new (std::nothrow) Context;
    if (context == nullptr) return nullptr;
    context->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    context->cairo = cairo_create(context->surface);
    if (cairo_status(context->cairo) != CAIRO_STATUS_SUCCESS) {
        free_context(context);
        return nullptr;
    }
    context->width = width;
    context->height = height;
    context->pen = stock_object(BLACK_PEN);
    context->brush = stock_object(WHITE_BRUSH);
    context->font = stock_object(SYSTEM_FONT);
    if (context->pen == nullptr || context->brush == nullptr || context->font == nullptr) {
        free_context(context);
        return nullptr;
    }
    fill_pixels(*context, PixelBox{0, 0, width, height}, fill);
    return reinterpret_cast<HDC>(register_context(context));
}

extern "C" void gdi_surface_destroy(HDC dc) {
    Context* context = find_context(dc);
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
    if (context == nullptr || x < 0 || y < 0 || x >= context->width || y >= context->height) return CLR_INVALID;
    return read_pixel(*context, x, y);
}

extern "C" BOOL gdi_surface_write_png(HDC dc, const char* path) {
    Context* context = find_context(dc);
    if (context == nullptr || path == nullptr || *path == '\0') return FALSE;
    std::string temporary;
    const int descriptor = create_temporary_beside(path, temporary);
    if (descriptor < 0) return FALSE;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        std::remove(temporary.c_str());
        return FALSE;
    }
    cairo_surface_flush(context->surface);
    const bool written =
        cairo_surface_write_to_png_stream(context->surface, write_to_file, file) == CAIRO_STATUS_SUCCESS;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}
