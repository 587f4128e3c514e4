#pragma once
// One band of the wave pictures that panels draw from display bytes (127 meaning 0.0), with the
// pen the caller has selected: line i runs from (trunc(i * xs), mid) to
// (trunc(i * xs), mid - trunc((byte i - 127) * ys * scale)), upward for bytes above 127.
// LineTo leaves out the end point, so a byte of 127 draws nothing.
//
// The product (byte - 127) * ys is single precision; `scale` carries the precision of the last
// product: a float keeps it single, a double widens the single-precision length first.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/float_to_int.h"
#include "hostbind/gdi/gdi.h"

namespace vorlane::gdi {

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
