// Creating, selecting and deleting pens, brushes and the stock objects.
#include <array>
#include <cstddef>
#include <new>

#include "hostbind/gdi/gdi_fonts.h"
#include "hostbind/gdi/gdi_registry.h"
#include "hostbind/gdi/gdi_stock.h"

namespace vorlane::gdi {
namespace {

// LineTo paints a width by width square for each line pixel, so this bounds the work at 65536
// pixels per step.
constexpr int kWidestPen = 256;
// Stock numbers index the table directly, so its size is the highest number plus one, 18.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;
constexpr int kStockFontHeight = 12;

Object* new_pen(int style, int width, COLORREF colour) {
    auto* pen = new (std::nothrow) Object;
    if (pen == nullptr) return nullptr;
    pen->kind = ObjectKind::pen;
    pen->draws = style != PS_NULL;
    // Widths of 0 and below become 1 and 300 becomes 256; LineTo relies on at least 1 for its
    // stamp offsets.
    pen->pen_width = width < 1 ? 1 : (width > kWidestPen ? kWidestPen : width);
    // Keeps the three colour bytes and drops the top one, so 0x02332211 is stored as 0x00332211.
    pen->colour = colour & 0x00FFFFFFu;
    return pen;
}

Object* new_brush(COLORREF colour, bool draws) {
    auto* brush = new (std::nothrow) Object;
    if (brush == nullptr) return nullptr;
    brush->kind = ObjectKind::brush;
    brush->draws = draws;
    brush->colour = colour & 0x00FFFFFFu;
    return brush;
}

Object* new_stock(int which) {
    switch (which) {
        case WHITE_BRUSH: return new_brush(RGB(255, 255, 255), true);
        case LTGRAY_BRUSH: return new_brush(RGB(192, 192, 192), true);
        case GRAY_BRUSH: return new_brush(RGB(128, 128, 128), true);
        case DKGRAY_BRUSH: return new_brush(RGB(64, 64, 64), true);
        case BLACK_BRUSH: return new_brush(RGB(0, 0, 0), true);
        // Hollow is expressed by the draws flag; the colour is never painted.
        case NULL_BRUSH: return new_brush(0, false);
        case WHITE_PEN: return new_pen(PS_SOLID, 1, RGB(255, 255, 255));
        case BLACK_PEN: return new_pen(PS_SOLID, 1, RGB(0, 0, 0));
        case NULL_PEN: return new_pen(PS_NULL, 1, 0);
        // The stock fonts differ in number only: each is the monospace font at the same height.
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case SYSTEM_FIXED_FONT:
        case DEFAULT_GUI_FONT: return make_font_of_height(kStockFontHeight);
        // Reached for the gaps in the numbering, 9 and 15, which stay without an object.
        default: return nullptr;
    }
}

}  // namespace

Object* stock_object(int which) {
    // The first call builds every stock object and later calls only look them up, so a given
    // number always yields the same handle.
    static const std::array<Object*, kStockCount> table = [] {
        std::array<Object*, kStockCount> objects{};
        for (int i = 0; i < kStockCount; ++i) {
            Object* object = new_stock(i);
            // Set before registration, so no handle to a stock object is ever given out unmarked.
            if (object != nullptr) object->stock = true;
            objects[static_cast<std::size_t>(i)] = register_object(object);
        }
        return objects;
    }();
    // The number comes straight from the panel through GetStockObject, so it is checked before it
    // indexes the table.
    if (which < 0 || which >= kStockCount) return nullptr;
    return table[static_cast<std::size_t>(which)];
}

}  // namespace vorlane::gdi

using namespace vorlane::gdi;

extern "C" HPEN CreatePen(int style, int width, COLORREF colour) {
    // When allocation fails, new_pen() returns null and that null is passed on to
    // register_object().
    return reinterpret_cast<HPEN>(register_object(new_pen(style, width, colour)));
}

extern "C" HBRUSH CreateSolidBrush(COLORREF colour) {
    return reinterpret_cast<HBRUSH>(register_object(new_brush(colour, true)));
}

extern "C" HGDIOBJ GetStockObject(int which) { return stock_object(which); }

extern "C" HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return select_into(dc, object); }

extern "C" BOOL DeleteObject(HGDIOBJ object) { return delete_object(object) ? TRUE : FALSE; }
