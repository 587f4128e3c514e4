/* A panel-like plug-in written against gdi.h alone, in plain C: what a
 * panel's paint does, on a context and with a font handed over by the host. */
#include "hostbind/gdi/gdi.h"

__attribute__((visibility("default"))) int testPanelPaint(HDC dc, HFONT host_font, COLORREF text_colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(186, 200, 210));
    HPEN old_pen = (HPEN)SelectObject(dc, pen);
    HFONT old_font;
    MoveToEx(dc, 2, 10, NULL);
    LineTo(dc, 2, 0);
    SelectObject(dc, old_pen);
    DeleteObject(pen);

    old_font = (HFONT)SelectObject(dc, host_font);
    SetTextColor(dc, text_colour);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOutA(dc, 6, 0, "tty", 3);
    SelectObject(dc, old_font);
    return old_pen != NULL && old_font != NULL;
}
