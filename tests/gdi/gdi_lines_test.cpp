/*
 * Checks the pixels that MoveToEx and LineTo light on a small surface, and how pens are selected,
 * replaced and deleted. A line starts at the context's current position and uses its selected pen,
 * so the tests select a pen and move before they draw. Results are compared as whole sets of
 * changed pixels or as the colour of single ones.
 */
#include <gtest/gtest.h>

#include "tests/gdi/surface_fixture.h"

namespace {

using vorlane::test::gdi::Pixel;
using vorlane::test::gdi::Surface;

struct LineCase {
    const char* name;
    POINT from, to;
    std::set<Pixel> lit;
};

TEST(GdiLines, LightThePixelsWindowsLightsWithoutTheEndPoint) {
    // The coordinate along the longer axis steps by one and the other is rounded. From (0, 0) to
    // (4, 1), y is 0.5 at x = 2 and stays 0, then 0.75 at x = 3 and becomes 1. The last point is
    // left out, so a zero-length line lights nothing.
    const LineCase cases[] = {
        {"horizontal", {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"horizontal backwards", {5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {"vertical", {2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"anti-diagonal", {3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        {"shallow, half rounds towards the start", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"steep", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},
        {"zero length", {2, 2}, {2, 2}, {}},
        {"clipped at the left edge", {-3, 2}, {3, 2}, {{0, 2}, {1, 2}, {2, 2}}},
        {"wholly outside", {-5, -1}, {20, -1}, {}},
    };
    for (const LineCase& c : cases) {
        Surface surface(8, 8);
        SelectObject(surface.dc, GetStockObject(WHITE_PEN));
        MoveToEx(surface.dc, c.from.x, c.from.y, nullptr);
        EXPECT_TRUE(LineTo(surface.dc, c.to.x, c.to.y));
        EXPECT_EQ(surface.changed(), c.lit) << c.name;
    }
}

// The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so clipping has to work out
// the distance in a wider type.
TEST(GdiLines, FarEndPointsAreClippedNotWalked) {
    Surface surface(8, 8);
    SelectObject(surface.dc, GetStockObject(WHITE_PEN));
    MoveToEx(surface.dc, -2000000000, 4, nullptr);
    LineTo(surface.dc, 2000000000, 4);
    std::set<Pixel> row;
    for (int x = 0; x < 8; ++x) row.insert({x, 4});
    EXPECT_EQ(surface.changed(), row);
}

TEST(GdiLines, LineToMovesTheCurrentPositionToItsEndPoint) {
    Surface surface(6, 6);
    SelectObject(surface.dc, GetStockObject(WHITE_PEN));
    POINT previous{-1, -1};
    MoveToEx(surface.dc, 0, 0, nullptr);
    LineTo(surface.dc, 3, 0);
    LineTo(surface.dc, 3, 3);
    // MoveToEx stores the position it replaces in `previous`, which shows where the last LineTo
    // ended. The -1 start values would show up if nothing were stored.
    MoveToEx(surface.dc, 5, 5, &previous);
    EXPECT_EQ(previous.x, 3);
    EXPECT_EQ(previous.y, 3);
    // The corner (3, 0) is lit as the start of the second line, not as the end of the first; (3,
    // 3) stays dark.
    EXPECT_EQ(surface.changed(), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));
}

TEST(GdiLines, PenColourAndSelectionReturnThePreviousPen) {
    Surface surface(4, 4);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(186, 200, 210));
    HPEN dark = CreatePen(PS_SOLID, 1, RGB(122, 135, 141));
    ASSERT_NE(light, nullptr);

    EXPECT_EQ(SelectObject(surface.dc, light), GetStockObject(BLACK_PEN));  // the default pen
    EXPECT_EQ(SelectObject(surface.dc, dark), light);
    // The white brush is the context's default brush, so selecting it returns itself and leaves
    // the dark pen in place for the line below.
    EXPECT_EQ(SelectObject(surface.dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH))
        << "brushes have their own slot";
    MoveToEx(surface.dc, 0, 1, nullptr);
    LineTo(surface.dc, 2, 1);
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 0, 1), 0x8D877Au);
    SelectObject(surface.dc, light);
    MoveToEx(surface.dc, 0, 2, nullptr);
    LineTo(surface.dc, 2, 2);
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 1, 2), 0xD2C8BAu);

    // The pen is taken out of the context before it is deleted, so this test covers deletion of
    // pens no longer in use.
    EXPECT_EQ(SelectObject(surface.dc, GetStockObject(BLACK_PEN)), light);
    EXPECT_TRUE(DeleteObject(light));
    EXPECT_TRUE(DeleteObject(dark));
    EXPECT_FALSE(DeleteObject(light)) << "a deleted handle is refused";
    EXPECT_EQ(SelectObject(surface.dc, light), nullptr);
}

TEST(GdiLines, PenDeletedWhileSelectedKeepsDrawingUntilReplaced) {
    Surface surface(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ previous = SelectObject(surface.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(surface.dc, 0, 0, nullptr);
    LineTo(surface.dc, 2, 0);
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 1, 0), RGB(255, 0, 0));
    // The replaced pen is already deleted, yet the call must still report success with a handle
    // that is not null.
    EXPECT_NE(SelectObject(surface.dc, previous), nullptr);
}

TEST(GdiLines, NullPenDrawsNothingAndWidePenCoversItsWidth) {
    Surface surface(6, 6);
    SelectObject(surface.dc, GetStockObject(NULL_PEN));
    MoveToEx(surface.dc, 0, 0, nullptr);
    LineTo(surface.dc, 5, 0);
    EXPECT_TRUE(surface.changed().empty());

    HPEN wide = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
    SelectObject(surface.dc, wide);
    MoveToEx(surface.dc, 1, 3, nullptr);
    LineTo(surface.dc, 2, 3);
    // A step of one pixel with a pen 3 wide lights the 3 by 3 block around the start (1, 3).
    EXPECT_EQ(surface.changed(),
              (std::set<Pixel>{{0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}}));
    SelectObject(surface.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(GdiLines, BadHandlesAreRefused) {
    EXPECT_FALSE(MoveToEx(nullptr, 0, 0, nullptr));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    int not_a_handle = 0;
    EXPECT_FALSE(DeleteObject(&not_a_handle));
    Surface surface(2, 2);
    EXPECT_EQ(SelectObject(surface.dc, &not_a_handle), nullptr);
}

}  // namespace
