// Text state and TextOutA, drawn by Cairo with the selected font.
#include <cmath>
#include <cstddef>
#include <string>

#include "hostbind/gdi/gdi_registry.h"

using namespace vorlane::gdi;

namespace {

// TextOutA takes single-byte characters; Cairo takes UTF-8. Bytes above 127
// are read as Latin-1, control characters drawn as spaces, so Cairo never
// sees invalid text (which would break the context for good).
std::string to_utf8(const char* text, int count) {
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A zero byte becomes a space too, so it cannot cut short the C string that TextOutA
        // passes to Cairo.
        if (byte < 0x20 || byte == 0x7F) {
            out.push_back(' ');
        } else if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
        } else {
            // Two bytes carry the 8 bits: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. The
            // result can thus be longer than count.
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

// Cairo wants channels from 0 to 1: 220 becomes about 0.863.
void set_source(cairo_t* cairo, COLORREF colour) {
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

}  // namespace

extern "C" COLORREF SetTextColor(HDC dc, COLORREF colour) {
    Context* context = find_context(dc);
    if (context == nullptr) return CLR_INVALID;
    const COLORREF previous = context->text_colour;
    // Dropping the top byte keeps a stored colour from equalling CLR_INVALID when a later call
    // returns it as the previous one.
    context->text_colour = colour & 0x00FFFFFFu;
    return previous;
}

extern "C" COLORREF SetBkColor(HDC dc, COLORREF colour) {
    Context* context = find_context(dc);
    if (context == nullptr) return CLR_INVALID;
    const COLORREF previous = context->background_colour;
    context->background_colour = colour & 0x00FFFFFFu;
    return previous;
}

extern "C" int SetBkMode(HDC dc, int mode) {
    Context* context = find_context(dc);
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = context->background_mode;
    context->background_mode = mode;
    return previous;
}

extern "C" UINT SetTextAlign(HDC dc, UINT align) {
    Context* context = find_context(dc);
    if (context == nullptr) return GDI_ERROR;
    const UINT previous = context->text_align;
    context->text_align = align;
    return previous;
}

extern "C" BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
    Context* context = find_context(dc);
    if (context == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
    if (count == 0) return TRUE;
    // The selection count keeps this font alive while it is in the slot, even after delete_object,
    // so it is used without the lock.
    const Font& font = context->font->font;
    cairo_t* cairo = context->cairo;
    const std::string utf8 = to_utf8(text, count);

    cairo_save(cairo);
    cairo_set_font_face(cairo, font.face);
    cairo_set_font_size(cairo, font.size);
    cairo_text_extents_t extents{};
    cairo_text_extents(cairo, utf8.c_str(), &extents);

    // The text cell: whole pixels, ascent above the baseline and descent below.
    const double ascent = std::round(font.ascent);
    // The sum is rounded, not its parts: 6.4 + 1.4 gives 8, where rounding each would give 7.
    const double cell_height = std::round(font.ascent + font.descent);
    const double width = std::round(extents.x_advance);
    double left = x;
    // TA_CENTER contains the TA_RIGHT bit, so it is compared whole and tested first; a bare bit
    // test would take right-aligned text for centred. A centred width of 35 moves left by 17.
    if ((context->text_align & TA_CENTER) == TA_CENTER) {
        left -= std::floor(width / 2.0);
    } else if ((context->text_align & TA_RIGHT) != 0) {
        left -= width;
    }
    double top = y;
    // TA_BASELINE likewise contains the TA_BOTTOM bit, hence the same order.
    if ((context->text_align & TA_BASELINE) == TA_BASELINE) {
        top -= ascent;
    } else if ((context->text_align & TA_BOTTOM) != 0) {
        top -= cell_height;
    }

    if (context->background_mode == OPAQUE) {
        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
        set_source(cairo, context->background_colour);
        cairo_rectangle(cairo, left, top, width, cell_height);
        cairo_fill(cairo);
    }
    set_source(cairo, context->text_colour);
    // Cairo places text by its baseline. With y = 10 and ascent 6 that is 16 for top alignment and
    // 10 for TA_BASELINE, where top became 4.
    cairo_move_to(cairo, left, top + ascent);
    cairo_show_text(cairo, utf8.c_str());
    cairo_restore(cairo);
    // Cairo errors stick to the context, so one check at the end also catches a failure in an
    // earlier call.
    return cairo_status(cairo) == CAIRO_STATUS_SUCCESS ? TRUE : FALSE;
}
