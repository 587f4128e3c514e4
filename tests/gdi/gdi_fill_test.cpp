/*
 * Checks which pixels FillRect colours on a small surface and which arguments it refuses. Expected
 * pixels are built as sets and compared with those the surface reports as different from its
 * background, so a pixel too many fails as surely as one missing.
 */
#include <gtest/gtest.h>

#include "tests/gdi/surface_fixture.h"

namespace {

using vorlane::test::gdi::Pixel;
using vorlane::test::gdi::Surface;

// Half-open like a RECT: right and bottom are left out, so box(1, 1, 4, 3) holds 3 · 2 = 6 pixels.
std::set<Pixel> box(int left, int top, int right, int bottom) {
    std::set<Pixel> pixels;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) pixels.insert({x, y});
    }
    return pixels;
}

struct FillCase {
    const char* name;
    RECT rect;
    std::set<Pixel> lit;
};

TEST(GdiFill, LeavesOutTheRightAndBottomEdgesAndClips) {
    const FillCase cases[] = {
        {"inside", {1, 1, 4, 3}, box(1, 1, 4, 3)},
        {"one pixel", {2, 2, 3, 3}, {{2, 2}}},
        {"over every edge", {-5, -5, 100, 2}, box(0, 0, 6, 2)},
        {"empty", {3, 3, 3, 5}, {}},
        {"inverted", {4, 4, 1, 1}, {}},
    };
    HBRUSH brush = CreateSolidBrush(RGB(40, 44, 52));
    for (const FillCase& c : cases) {
        Surface surface(6, 6);
        EXPECT_NE(FillRect(surface.dc, &c.rect, brush), 0) << c.name;
        EXPECT_EQ(surface.changed(), c.lit) << c.name;
        if (!c.lit.empty()) {
            const auto [x, y] = *c.lit.begin();
            // A COLORREF keeps red in the lowest byte: 40, 44, 52 are 0x28, 0x2C, 0x34.
            EXPECT_EQ(gdi_surface_pixel(surface.dc, x, y), 0x342C28u) << c.name;
        }
    }
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiFill, RefusesWhatIsNotABrushAndIgnoresTheHollowOne) {
    Surface surface(4, 4);
    const RECT all{0, 0, 4, 4};
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    EXPECT_EQ(FillRect(surface.dc, &all, reinterpret_cast<HBRUSH>(pen)), 0);
    EXPECT_EQ(FillRect(surface.dc, &all, nullptr), 0);
    EXPECT_EQ(FillRect(surface.dc, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
    // The hollow brush is a valid brush, so the call succeeds although it paints nothing.
    EXPECT_NE(FillRect(surface.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    EXPECT_TRUE(surface.changed().empty());
    DeleteObject(pen);
}

}  // namespace
