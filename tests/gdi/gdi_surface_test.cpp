/*
 * Checks the life of a drawing surface: the sizes it accepts, its first colour, reads inside and
 * outside its edges, and saving it as a PNG. The PNG tests work in a temporary folder made before
 * and removed after each test. A saved image is read back through Cairo and compared pixel by
 * pixel with the surface it came from.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/gdi/surface_fixture.h"

namespace {

namespace fs = std::filesystem;
using vorlane::test::gdi::Surface;

TEST(GdiSurface, RefusesSizesOutsideTheImageLimits) {
    for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {GDI_SURFACE_MAX_SIZE + 1, 1}}) {
        HDC dc = gdi_surface_create(w, h, 0);
        EXPECT_EQ(dc, nullptr) << w << "x" << h;
        // The handle is null here when the check above holds, so destroying a null surface has to
        // be harmless.
        gdi_surface_destroy(dc);
    }
    EXPECT_EQ(gdi_surface_width(nullptr), 0);
    EXPECT_EQ(gdi_surface_pixel(nullptr, 0, 0), CLR_INVALID);
}

TEST(GdiSurface, StartsInTheGivenColourAndReadsOnlyInside) {
    Surface surface(3, 2, RGB(1, 2, 3));
    EXPECT_EQ(gdi_surface_width(surface.dc), 3);
    EXPECT_EQ(gdi_surface_height(surface.dc), 2);
    EXPECT_TRUE(surface.changed().empty());
    // The last valid pixel of a 3 by 2 surface is (2, 1); RGB(1, 2, 3) reads as 0x030201 because
    // red is the lowest byte.
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 2, 1), 0x030201u);
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 3, 0), CLR_INVALID);
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 0, -1), CLR_INVALID);
}

class GdiPng : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vorlane-gdi-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left, since the tests count the
        // folder's entries.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(GdiPng, WritesTheImageThatCairoReadsBack) {
    Surface surface(7, 5, RGB(40, 44, 52));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(186, 200, 210));
    HGDIOBJ previous = SelectObject(surface.dc, pen);
    MoveToEx(surface.dc, 0, 0, nullptr);
    LineTo(surface.dc, 6, 4);
    SelectObject(surface.dc, previous);
    DeleteObject(pen);

    const fs::path file = folder_ / "panel.png";
    // The mode of a new file depends on the process umask: 0666 without the bits of 022 gives the
    // 0644 expected below.
    const mode_t saved_umask = umask(022);
    ASSERT_TRUE(gdi_surface_write_png(surface.dc, file.c_str()));
    umask(saved_umask);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1) << "no temporary file left";
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644)) << "readable like any other file written here";

    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(image), 7);
    ASSERT_EQ(cairo_image_surface_get_height(image), 5);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The stride is in bytes, so the row offset is added before the cast. Cairo keeps red
            // in bits 16 to 23, COLORREF in the lowest byte, hence the repacking.
            const uint32_t argb = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            const COLORREF read = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            EXPECT_EQ(read, gdi_surface_pixel(surface.dc, x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(gdi_surface_pixel(surface.dc, 0, 0), RGB(186, 200, 210));
    cairo_surface_destroy(image);
}

TEST_F(GdiPng, FailsCleanlyWhereItCannotWrite) {
    Surface surface(2, 2);
    EXPECT_FALSE(gdi_surface_write_png(surface.dc, (folder_ / "missing" / "panel.png").c_str()));
    EXPECT_FALSE(gdi_surface_write_png(surface.dc, ""));
    EXPECT_FALSE(gdi_surface_write_png(nullptr, (folder_ / "panel.png").c_str()));
    // A failed write must not leave a partial or temporary file behind.
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
