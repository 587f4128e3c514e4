#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/gdi/surface_fixture.h"

namespace {

using vorlane::test::gdi::Pixel;
using vorlane::test::gdi::Surface;
using PaintFunction = int (*)(HDC, HFONT, COLORREF);

// The plug-in finds libvorlane_gdi by itself (no library path set) and shares
// its handles with the host: the context and the host's font cross over.
TEST(GdiPanel, PluginPaintsOnTheHostsContextWithTheHostsFont) {
    void* plugin = dlopen(GDI_TEST_PANEL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    auto paint = reinterpret_cast<PaintFunction>(dlsym(plugin, "testPanelPaint"));
    ASSERT_NE(paint, nullptr);

    GdiFontStyle style{};
    HFONT font = gdi_tty_font(&style);
    Surface surface(40, 12, static_cast<COLORREF>(style.background_colour));
    EXPECT_EQ(paint(surface.dc, font, style.text_colour), 1);

    for (int y = 0; y < 12; ++y) {
        const COLORREF expected = y >= 1 && y <= 10 ? RGB(186, 200, 210) : surface.background;
        EXPECT_EQ(gdi_surface_pixel(surface.dc, 2, y), expected) << "row " << y;
    }
    int text_pixels = 0;
    for (const Pixel& p : surface.changed()) text_pixels += p.first >= 6 ? 1 : 0;
    EXPECT_GT(text_pixels, 0);
    dlclose(plugin);
}

}  // namespace
