#pragma once
// The pixels of a 1-pixel line as Windows lights them: one pixel per step
// along the longer axis, the other coordinate rounded to the nearest pixel
// (exact halves towards the start), the end point left out.
#include <algorithm>
#include <cstdint>

namespace vorlane::gdi {

struct PixelBox {  // pixels with x0 <= x < x1 and y0 <= y < y1
    int64_t x0, y0, x1, y1;
};

// Calls plot(x, y) for each pixel of the line from (x0, y0) towards (x1, y1)
// that lies in `box`. Only steps whose long-axis coordinate is inside the box
// are visited, so far-away end points cost nothing.
template <class Plot>
void rasterise_line(int x0, int y0, int x1, int y1, const PixelBox& box, Plot&& plot) {
    __extension__ typedef __int128 Wide;  // 2·step·minor_length + length needs up to 66 bits
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
    const int64_t steps = x_major ? adx : ady;
    if (steps == 0) return;

    const int64_t minor_length = x_major ? ady : adx;
    const int64_t major_start = x_major ? x0 : y0;
    const int64_t minor_start = x_major ? y0 : x0;
    const int64_t major_dir = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int64_t minor_dir = (x_major ? dy : dx) < 0 ? -1 : 1;
    const int64_t major_lo = x_major ? box.x0 : box.y0;
    const int64_t major_hi = x_major ? box.x1 : box.y1;
    const int64_t minor_lo = x_major ? box.y0 : box.x0;
    const int64_t minor_hi = x_major ? box.y1 : box.x1;

    int64_t first = major_dir > 0 ? major_lo - major_start : major_start - (major_hi - 1);
    int64_t last = major_dir > 0 ? major_hi - 1 - major_start : major_start - major_lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);

    for (int64_t i = first; i <= last; ++i) {
        const Wide twice_offset = Wide{2} * i * minor_length + steps - 1;
        const auto minor_offset = static_cast<int64_t>(twice_offset / (Wide{2} * steps));
        const int64_t major = major_start + major_dir * i;
        const int64_t minor = minor_start + minor_dir * minor_offset;
        if (minor < minor_lo || minor >= minor_hi) continue;
        if (x_major) {
            plot(major, minor);
        } else {
            plot(minor, major);
        }
    }
}

}  // namespace vorlane::gdi
