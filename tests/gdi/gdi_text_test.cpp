/*
 * Checks text drawing through a context: where glyphs land, which colours they use, and how fonts
 * behave when selected and deleted. Colour, background mode and alignment are state of the
 * context, which a small helper sets before it draws. Since exact glyph shapes depend on the font
 * found, positions are checked as ranges.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/gdi/surface_fixture.h"

namespace {

using vorlane::test::gdi::Surface;

// A negative lfHeight asks for a character height, a positive one for a cell height, so -10 means
// characters of 10 pixels.
HFONT terminalFont(LONG height) {
    LOGFONTA description{};
    description.lfHeight = height;
    std::strcpy(description.lfFaceName, "Terminal");
    return CreateFontIndirectA(&description);
}

struct Bounds {
    // The start values are reversed so that the first pixel replaces them; with no pixels, right
    // stays below left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

Bounds boundsOf(const Surface& surface) {
    Bounds b;
    for (const auto& [x, y] : surface.changed()) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

void write(HDC dc, int x, int y, const char* text, COLORREF colour, int mode) {
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // strlen stops at the first zero byte, so text that contains one has to go to TextOutA
    // directly with its own count.
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

TEST(GdiText, TerminalFontDrawsInsideItsCellFromTheTopLeft) {
    Surface surface(80, 30);
    HFONT font = terminalFont(-10);
    ASSERT_NE(font, nullptr);
    HGDIOBJ previous = SelectObject(surface.dc, font);
    EXPECT_NE(previous, nullptr);
    write(surface.dc, 10, 5, "HHHH", RGB(255, 0, 0), TRANSPARENT);

    // A 10-pixel monospace character is about 6 wide; its cell about 12 high.
    const Bounds b = boundsOf(surface);
    EXPECT_GE(b.left, 10);
    EXPECT_LE(b.left, 12);
    // Four characters of 5 to 7 pixels from x = 10 put the last lit column between 30 and 37.
    EXPECT_GE(b.right, 10 + 4 * 5);
    EXPECT_LT(b.right, 10 + 4 * 7);
    EXPECT_GE(b.top, 5);
    EXPECT_LE(b.top, 5 + 4);
    EXPECT_LE(b.bottom, 5 + 12);
    for (const auto& [x, y] : surface.changed()) {
        const COLORREF c = gdi_surface_pixel(surface.dc, x, y);
        // Smoothed glyph edges may be darker reds, so only the red part has to be above 0 and its
        // exact value is left open.
        ASSERT_TRUE(GetRValue(c) > 0 && GetGValue(c) == 0 && GetBValue(c) == 0) << "only shades of the text colour";
    }
    EXPECT_EQ(SelectObject(surface.dc, previous), font);
    EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiText, OpaqueModeFillsTheCellWithTheBackgroundColour) {
    Surface surface(40, 20);
    SelectObject(surface.dc, terminalFont(-10));
    SetBkColor(surface.dc, RGB(0, 0, 255));
    write(surface.dc, 2, 3, "a", RGB(255, 255, 255), OPAQUE);
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 2, 3), RGB(0, 0, 255)) << "top-left corner of the cell";
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 1, 3), RGB(0, 0, 0));
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 2, 2), RGB(0, 0, 0));
    // Selecting the system font returns the terminal font, which is then out of the context and
    // can be deleted.
    DeleteObject(SelectObject(surface.dc, GetStockObject(SYSTEM_FONT)));
}

TEST(GdiText, OddBytesDoNotBreakLaterText) {
    Surface surface(60, 20);
    const char odd[] = {'\xE9', '\x01', '\0', 'x'};
    SetBkMode(surface.dc, TRANSPARENT);
    // The count of 4 includes the zero byte, which therefore does not end the text.
    EXPECT_TRUE(TextOutA(surface.dc, 0, 0, odd, 4));
    EXPECT_TRUE(TextOutA(surface.dc, 0, 0, "", 0));
    EXPECT_FALSE(TextOutA(surface.dc, 0, 0, "ok", -1));
    const std::size_t before = surface.changed().size();
    write(surface.dc, 30, 0, "ok", RGB(255, 255, 255), TRANSPARENT);
    EXPECT_GT(surface.changed().size(), before) << "the context still draws text";
}

TEST(GdiText, TtyStyleIsAHostFontThatSurvivesDeletion) {
    GdiFontStyle style{};
    HFONT font = gdi_tty_font(&style);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(style.text_colour, RGB(220, 220, 220));
    EXPECT_EQ(style.background_colour, static_cast<int32_t>(RGB(40, 44, 52)));
    EXPECT_EQ(style.pixel_height, 7);
    // The style pointer is optional, and a second call gives the same handle, not a new font.
    EXPECT_EQ(gdi_tty_font(nullptr), font);

    EXPECT_TRUE(DeleteObject(font));  // a panel deleting the host's font changes nothing
    Surface surface(60, 20);
    EXPECT_NE(SelectObject(surface.dc, font), nullptr);
    write(surface.dc, 1, 0, "tty", style.text_colour, TRANSPARENT);
    EXPECT_FALSE(surface.changed().empty());
}

}  // namespace
