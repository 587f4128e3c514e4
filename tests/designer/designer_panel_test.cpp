// The designer's panel, drawn by the host into a small surface and checked pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "designer_rig.h"
#include "host/instances/instance_v2.h"
#include "hostbind/gdi/gdi_surface.h"

namespace vorlane::test::designer {
namespace {

constexpr int kWidth = 128;   // sx = 0.25: bytes 4x .. 4x + 3 share column x
constexpr int kHeight = 256;  // sy = 1: a byte's distance from 127 is its line length in pixels
constexpr int kCentre = kHeight / 2;
constexpr COLORREF kOuter = RGB(186, 200, 210);
constexpr COLORREF kInner = RGB(122, 135, 141);

COLORREF ttyBackground() {
    GdiFontStyle style{};
    gdi_tty_font(&style);
    return static_cast<COLORREF>(style.background_colour);
}

COLORREF ttyText() {
    GdiFontStyle style{};
    gdi_tty_font(&style);
    return style.text_colour;
}

struct Surface {
    HDC dc = gdi_surface_create(kWidth, kHeight, RGB(255, 0, 255));
    ~Surface() { gdi_surface_destroy(dc); }
    COLORREF at(int x, int y) const { return gdi_surface_pixel(dc, x, y); }
    // Text is anti-aliased and small: a pixel counts as ink of `colour` when it lies at least
    // halfway from the background towards that colour on every channel that differs.
    bool anyNear(int x0, int x1, int y0, int y1, COLORREF colour) const {
        const COLORREF ground = ttyBackground();
        const auto towards = [](int pixel, int from, int to) {
            if (from == to) return pixel - to <= 3 && to - pixel <= 3;
            const double share = static_cast<double>(pixel - from) / (to - from);
            return share >= 0.5 && share <= 1.05;
        };
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const COLORREF c = at(x, y);
                if (towards(GetRValue(c), GetRValue(ground), GetRValue(colour)) &&
                    towards(GetGValue(c), GetGValue(ground), GetGValue(colour)) &&
                    towards(GetBValue(c), GetBValue(ground), GetBValue(colour)))
                    return true;
            }
        }
        return false;
    }
};

// A LOW table: the first half at +101/127 (byte 228), the second half at -101/127 (byte 26).
void writeTwoHalves(const DesignerFolder& folder) {
    folder.writeWave({.quality = 1, .sample = [](int, int i) { return i < 256 ? 0.7953f : -0.7953f; }});
}

TEST(DesignerPanel, DrawsTwoBandsFromTheCentreLine) {
    DesignerFolder folder;
    writeTwoHalves(folder);
    Designer designer(folder);
    designer.set("Wave Quality", 1);
    designer.set("Wave Nbr", 20);
    designer.run(100);
    ASSERT_EQ(designer.lastRefresh().bytes[0], 228);

    Surface surface;
    ASSERT_TRUE(designer.host.paint("d", surface.dc, kWidth, kHeight));
    const COLORREF background = ttyBackground();

    // Upward columns: outer line 101 long (rows 128..28), inner 95 (rows 128..34); LineTo leaves
    // out its end point.
    for (int x : {0, 5, 63}) {
        EXPECT_EQ(surface.at(x, 27), background) << x;
        for (int y = 28; y <= 33; ++y) EXPECT_EQ(surface.at(x, y), kOuter) << x << "," << y;
        for (int y = 34; y <= kCentre; ++y) EXPECT_EQ(surface.at(x, y), kInner) << x << "," << y;
        EXPECT_EQ(surface.at(x, kCentre + 1), background) << x;
    }
    // Downward columns: rows 128..228 outer, 128..222 inner.
    for (int x : {64, 100, 127}) {
        EXPECT_EQ(surface.at(x, kCentre - 1), background) << x;
        for (int y = kCentre; y <= 222; ++y) EXPECT_EQ(surface.at(x, y), kInner) << x << "," << y;
        for (int y = 223; y <= 228; ++y) EXPECT_EQ(surface.at(x, y), kOuter) << x << "," << y;
        EXPECT_EQ(surface.at(x, 229), background) << x;
    }
    // Status line on top in the font's text colour; "Target file:" and the name at the bottom.
    EXPECT_TRUE(surface.anyNear(1, kWidth, 0, 16, ttyText()));
    EXPECT_TRUE(surface.anyNear(1, 54, kHeight - 16, kHeight, kInner));
    EXPECT_FALSE(surface.anyNear(1, kWidth, kHeight - 16, kHeight, ttyText()));
    EXPECT_TRUE(surface.anyNear(54, kWidth, kHeight - 16, kHeight, kInner));
}

// A flat preview draws no line at all: only the background between the two text rows.
TEST(DesignerPanel, FlatPreviewDrawsNoLine) {
    DesignerFolder folder;
    Designer designer(folder);  // no target file: "No file!"
    designer.run(100);
    ASSERT_TRUE(isFlat(designer.lastRefresh().bytes));

    Surface surface;
    ASSERT_TRUE(designer.host.paint("d", surface.dc, kWidth, kHeight));
    const COLORREF background = ttyBackground();
    for (int y = 16; y < kHeight - 16; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(surface.at(x, y), background) << x << "," << y;
    EXPECT_TRUE(surface.anyNear(1, kWidth, 0, 16, ttyText()));
}

// A later refresh replaces the picture: a good file, then a missing one.
TEST(DesignerPanel, FollowsTheLastRefresh) {
    DesignerFolder folder;
    writeTwoHalves(folder);
    Designer designer(folder);
    designer.set("Wave Quality", 1);
    designer.set("Wave Nbr", 20);
    designer.run(100);
    Surface before;
    designer.host.paint("d", before.dc, kWidth, kHeight);
    EXPECT_EQ(before.at(5, 30), kOuter);

    fs::remove(folder.wavePath(0, 1, 0, 20));
    designer.at(200, "See & Listen", 1);
    designer.run(200);
    Surface after;
    designer.host.paint("d", after.dc, kWidth, kHeight);
    EXPECT_EQ(after.at(5, 30), ttyBackground());
    EXPECT_EQ(after.at(100, kCentre), ttyBackground());
}

// On creation the panel calls the host's services 11, 13 and 3, in that order; each "texa"
// (the last message of a refresh) asks for a repaint.
TEST(DesignerPanel, CreationCallsAndRepaintRequests) {
    DesignerFolder folder;
    Designer designer(folder);
    designer.run(100);
    designer.at(200, "See & Listen", 1);
    designer.run(200);
    ASSERT_EQ(designer.refreshes().size(), 2u);
    const auto& instance = dynamic_cast<const vorlane::host::InstanceV2&>(designer.host.instance("d"));
    EXPECT_EQ(instance.panelServiceLog(), (std::vector<int>{11, 13, 3}));
    EXPECT_EQ(instance.repaintRequests(), 2);
}

}  // namespace
}  // namespace vorlane::test::designer
