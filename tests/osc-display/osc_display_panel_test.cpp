// The panel's drawing, read back pixel by pixel: one vertical line per point from the middle
// row, the outer 5 % in the light colour, the rest in the dark one; a flat picture draws none.
#include <gtest/gtest.h>

#include <memory>

#include "host/instances/panel_font.h"
#include "hostbind/gdi/gdi_surface.h"
#include "tests/osc-display/display_rig.h"
#include "tests/osc-display/osc_display_wave_fixture.h"

namespace vorlane::test::osc_display {
namespace {

constexpr COLORREF kOuter = RGB(186, 200, 210);
constexpr COLORREF kInner = RGB(122, 135, 141);

struct Surface {
    HDC dc;
    Surface(int width, int height) : dc(gdi_surface_create(width, height, RGB(255, 0, 255))) {}
    ~Surface() { gdi_surface_destroy(dc); }
};

COLORREF background() { return static_cast<COLORREF>(vorlane::host::ttyStyle().background_colour); }

// Rows [from, to] of one column, in one colour.
struct Span {
    int from, to;
};
struct Column {
    int x;
    Span inner, outer;  // an empty span has from > to
};

// Points 1.0, -1.0, 1.1 (wrapped to byte 10) and 0.0 in columns 0..3.
TestWave fourPoints() {
    return {.quality = 1, .table0 = [](int i) { return i == 0 ? 1.0f : i == 1 ? -1.0f : i == 2 ? 1.1f : 0.0f; }};
}

TEST(OscDisplayPanel, LinesFromTheMiddleInTwoColours) {
    struct Case {
        int width, height;
        Column columns[4];
    };
    const Span none{1, 0};
    const Case cases[] = {
        // ys = 0.25, middle row 32: 1.0 -> 31 pixels up, of which 30 dark; -1.0 -> 31 down, 30 dark;
        // byte 10 -> 29 down, 27 dark.
        {512, 64, {{0, {3, 32}, {2, 2}}, {1, {32, 61}, {62, 62}}, {2, {32, 58}, {59, 60}}, {3, none, none}}},
        // ys = 0.99609375, middle row 127: 126 pixels up, 120 dark; 126 down; byte 10 -> 116 down, 110 dark.
        {512, 255, {{0, {8, 127}, {2, 7}}, {1, {127, 246}, {247, 252}}, {2, {127, 236}, {237, 242}}, {3, none, none}}},
    };
    WaveFolder folder;
    folder.write(fourPoints());
    DisplayRig rig(folder.dataPath());
    rig.host.run(1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Surface surface(c.width, c.height);
        ASSERT_TRUE(rig.host.paint("display", surface.dc, c.width, c.height));
        for (const Column& column : c.columns) {
            for (int y = 0; y < c.height; ++y) {
                const bool inner = y >= column.inner.from && y <= column.inner.to;
                const bool outer = y >= column.outer.from && y <= column.outer.to;
                const COLORREF want = inner ? kInner : outer ? kOuter : background();
                EXPECT_EQ(gdi_surface_pixel(surface.dc, column.x, y), want) << "column " << column.x << " row " << y;
            }
        }
    }
}

TEST(OscDisplayPanel, FlatPictureDrawsNoLineAndShowsItsText) {
    WaveFolder folder;  // no wave file: "No file!"
    DisplayRig rig(folder.dataPath());
    rig.host.run(1024);
    Surface surface(512, 64);
    ASSERT_TRUE(rig.host.paint("display", surface.dc, 512, 64));
    int line_pixels = 0;
    for (int y = 16; y < 64; ++y)
        for (int x = 0; x < 512; ++x) line_pixels += gdi_surface_pixel(surface.dc, x, y) != background();
    EXPECT_EQ(line_pixels, 0);
    int text_pixels = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x) text_pixels += gdi_surface_pixel(surface.dc, x, y) != background();
    EXPECT_GT(text_pixels, 0) << "\"No file!\" in the top left corner";
}

}  // namespace
}  // namespace vorlane::test::osc_display
