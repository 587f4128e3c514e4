#pragma once
// What the two wave panels (the designer's preview, the oscillator display) paint alike: the
// background the host's font record names, and the bands of vertical lines drawn from 512
// display bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/float_to_int.h"
#include "hostbind/gdi/gdi.h"

namespace vorlane::gdi {

// Fills (0, 0)-(width + 1, height + 1) with a solid brush of `colour` (0x00BBGGRR); a negative
// colour (the host names none) fills nothing.
inline void fillBackground(HDC dc, int colour, int width, int height) {
    if (colour < 0) return;
    const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
    const RECT whole{0, 0, width + 1, height + 1};
    FillRect(dc, &whole, brush);
    DeleteObject(brush);
}

// One band of display bytes (127 meaning 0.0), with the pen the caller has selected: line i runs
// from (trunc(i * xs), mid) to (trunc(i * xs), mid - trunc((byte i - 127) * ys * scale)), upward
// for bytes above 127. LineTo leaves out the end point, so a byte of 127 draws nothing.
// The product (byte - 127) * ys is single precision; `scale` carries the precision of the last
// product: a float keeps it single, a double widens the single-precision length first.
template <class Scale>
void drawWaveBand(HDC dc, std::span<const std::uint8_t> bytes, float xs, float ys, int mid, Scale scale) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int x = truncateTo<int>(static_cast<float>(i) * xs);
        const Scale length = static_cast<Scale>(static_cast<float>(bytes[i] - 127) * ys) * scale;
        MoveToEx(dc, x, mid, nullptr);
        LineTo(dc, x, mid - truncateTo<int>(length));
    }
}

}  // namespace vorlane::gdi
