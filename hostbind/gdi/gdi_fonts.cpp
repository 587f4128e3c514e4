/*
 * Builds font objects on Cairo's toy font faces, all of the one monospace family. A request is
 * reduced to a height in pixels, font_object() turns that into an em size using the face's
 * metrics, and the result is registered to obtain a handle. Panels get fonts through
 * CreateFontIndirectA(); gdi_tty_font() hands out one shared font along with its colours and
 * height.
 */
#include "hostbind/gdi/gdi_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "hostbind/gdi/gdi_registry.h"
#include "hostbind/gdi/gdi_surface.h"

namespace vorlane::gdi {
namespace {

constexpr double kDefaultCharacterHeight = 12.0;  // lfHeight 0
constexpr double kLargestCharacterHeight = 2048.0;

struct Metrics {
    double ascent = 0.0;
    double descent = 0.0;
};

// Ascent and descent of a face at em size 1.
Metrics unit_metrics(cairo_font_face_t* face) {
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &identity, &identity, options);
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(scaled, &extents);
    const bool ok = cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS && extents.ascent + extents.descent > 0.0;
    cairo_scaled_font_destroy(scaled);
    cairo_font_options_destroy(options);
    if (!ok) return {0.8, 0.2};
    return {extents.ascent, extents.descent};
}

Object* font_object(double requested_height, bool height_is_cell, bool bold, bool italic) {
    cairo_font_face_t* face =
        cairo_toy_font_face_create(kMonospaceFamily, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                   bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Cairo reports failure through the status of the returned face, not by a null pointer, and
    // the face is destroyed in either case.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    const Metrics unit = unit_metrics(face);
    // A positive height on Windows is the cell height (ascent + descent), a negative one the character height.
    const double size = height_is_cell ? requested_height / (unit.ascent + unit.descent) : requested_height;
    auto* object = new (std::nothrow) Object;
    if (object == nullptr) {
        // Up to here this function owns the face; once the object exists, its Font record does.
        cairo_font_face_destroy(face);
        return nullptr;
    }
    object->kind = ObjectKind::font;
    // With unit metrics of 0.9 and 0.3, a cell height of 24 gives size 20, ascent 18 and descent
    // 6, while a character height of 24 gives size 24.
    object->font = Font{face, size, unit.ascent * size, unit.descent * size};
    return object;
}

}  // namespace

Object* make_font(const LOGFONTA& description) {
    // Widened first because the lowest 32-bit value has no positive counterpart in 32 bits.
    const long long height = description.lfHeight;
    double requested = height == 0 ? kDefaultCharacterHeight : static_cast<double>(std::llabs(height));
    // The limits apply to the height as requested, before a cell height is converted to an em
    // size.
    requested = std::clamp(requested, 1.0, kLargestCharacterHeight);
    // Height 0 is not above 0, so the default of 12 is taken as a character height.
    return font_object(requested, height > 0, description.lfWeight >= 600, description.lfItalic != 0);
}

Object* make_font_of_height(int character_height) { return font_object(character_height, false, false, false); }

}  // namespace vorlane::gdi

extern "C" HFONT CreateFontIndirectA(const LOGFONTA* description) {
    if (description == nullptr) return nullptr;
    return reinterpret_cast<HFONT>(vorlane::gdi::register_object(vorlane::gdi::make_font(*description)));
}

extern "C" HFONT gdi_tty_font(GdiFontStyle* style) {
    // Small enough for the panels' fixed text positions: the designer writes its target name
    // 53 pixels right of "Target file:", which needs at most about 4.4 pixels per character.
    constexpr int kTtyHeight = 7;
    // Created on the first call and shared by all later ones. It is marked as stock before it is
    // registered, so a panel that deletes the handle does not take the font from the others.
    static vorlane::gdi::Object* const font = [] {
        vorlane::gdi::Object* object = vorlane::gdi::make_font_of_height(kTtyHeight);
        if (object != nullptr) object->stock = true;
        return vorlane::gdi::register_object(object);
    }();
    // The style is optional; a caller that wants only the handle passes null.
    if (style != nullptr) {
        style->text_colour = RGB(220, 220, 220);
        style->background_colour = static_cast<int32_t>(RGB(40, 44, 52));
        style->pixel_height = kTtyHeight;
    }
    return reinterpret_cast<HFONT>(font);
}
