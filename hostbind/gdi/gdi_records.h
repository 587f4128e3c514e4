#pragma once
// What stands behind the handles of gdi.h: drawing objects and device contexts.
#include <cairo.h>

#include <cstdint>

#include "hostbind/gdi/gdi.h"

namespace vorlane::gdi {

enum class ObjectKind { pen, brush, font };

struct Font {
    cairo_font_face_t* face = nullptr;  // owned
    double size = 0.0;                  // em size in pixels
    double ascent = 0.0;                // in pixels, from the face's metrics at `size`
    double descent = 0.0;
};

struct Object {
    ObjectKind kind = ObjectKind::pen;
    bool stock = false;           // never freed; DeleteObject does nothing
    bool delete_pending = false;  // deleted while selected: freed when the last context lets go
    int selections = 0;           // how many context slots hold it
    bool draws = true;            // false for PS_NULL pens and the hollow brush
    int pen_width = 1;
    COLORREF colour = 0;
    Font font;
};

struct Context {
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    int width = 0;
    int height = 0;
    Object* pen = nullptr;
    Object* brush = nullptr;
    Object* font = nullptr;
    POINT position{0, 0};
    COLORREF text_colour = 0;
    COLORREF background_colour = 0x00FFFFFF;
    int background_mode = OPAQUE;
    UINT text_align = TA_LEFT | TA_TOP;
};

inline Object*& slot_of(Context& context, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::pen: return context.pen;
        case ObjectKind::brush: return context.brush;
        case ObjectKind::font: break;
    }
    return context.font;
}

}  // namespace vorlane::gdi
