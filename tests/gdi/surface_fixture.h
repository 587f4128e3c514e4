#pragma once
// A drawing surface for one test, and the pixels that differ from its background.
#include <set>
#include <utility>

#include "hostbind/gdi/gdi_surface.h"

namespace vorlane::test::gdi {

using Pixel = std::pair<int, int>;  // (x, y)

struct Surface {
    Surface(int width, int height, COLORREF fill = RGB(0, 0, 0))
        : dc(gdi_surface_create(width, height, fill)), background(fill) {}
    ~Surface() { gdi_surface_destroy(dc); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    std::set<Pixel> changed() const {
        std::set<Pixel> pixels;
        for (int y = 0; y < gdi_surface_height(dc); ++y) {
            for (int x = 0; x < gdi_surface_width(dc); ++x) {
                if (gdi_surface_pixel(dc, x, y) != background) pixels.insert({x, y});
            }
        }
        return pixels;
    }

    HDC dc;
    COLORREF background;
};

}  // namespace vorlane::test::gdi
