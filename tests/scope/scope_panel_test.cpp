// The scope's panel read back pixel by pixel: background and centre line, bars from the centre
// and the trace through the samples, spread over the capture length of a valid Info; the text
// line when Show Info is 1 and the panel is taller than 30 pixels; blocks of a wrong size ignored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "host/instances/instance_v3.h"
#include "host/instances/panel_font.h"
#include "tests/gdi/surface_fixture.h"
#include "tests/scope/scope_rig.h"

namespace vorlane::scope_test {
namespace {

constexpr COLORREF kDark = RGB(122, 135, 141);     // centre line and bars
constexpr COLORREF kLight = RGB(186, 200, 210);    // trace
constexpr COLORREF kUnpainted = RGB(255, 0, 255);  // the surface before the panel paints

COLORREF background() { return static_cast<COLORREF>(host::ttyStyle().background_colour); }

Bytes infoBlock(int32_t length, int32_t rate, int32_t show_info) {
    Bytes block;
    for (const int32_t value : {length, rate, show_info})
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    return block;
}

Bytes shortened(Bytes block) {
    block.pop_back();
    return block;
}

// A stopped scope (it sends only an empty Wave) whose panel is handed blocks directly, as the
// host's GUI pins receive them.
struct PanelRig {
    ScopeRig rig;
    PanelRig() {
        rig.host.set("scope.Active", 0);
        rig.host.run(64);
    }
    void show(const Bytes& wave, const Bytes& info) {
        host::Instance& scope = rig.host.instance("scope");
        for (const auto& [name, bytes] : {std::pair{"Wave", wave}, std::pair{"Info", info}}) {
            host::PinEvent event;
            event.clock = rig.host.clock();
            event.pin = scope.info().findGuiPin(name)->index;
            event.value.bytes = bytes;
            scope.postGui(event);
        }
        rig.host.run(64);
    }
    void paint(vorlane::test::gdi::Surface& surface, int width, int height) {
        ASSERT_TRUE(rig.host.paint("scope", surface.dc, width, height));
    }
};

TEST(ScopePanel, WithoutAWaveOnlyBackgroundAndCentreLine) {
    for (const std::size_t size : {std::size_t{0}, kWaveBytes - 1, kWaveBytes + 1}) {
        SCOPED_TRACE(size);
        PanelRig panel;
        panel.show(Bytes(size, 127), infoBlock(441, 44100, 0));
        vorlane::test::gdi::Surface surface(100, 60, kUnpainted);
        panel.paint(surface, 100, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(gdi_surface_pixel(surface.dc, x, y), y == 30 ? kDark : background()) << x << "," << y;
    }
}

// Samples 100..199 at 127 and 300..399 at -127, the rest 0, on a 100 x 100 panel (centre row 50).
// A column of 127s: the trace on row 0, the bar down to the centre. A column of -127s: the bar
// from row 99 up to the centre (the trace at row 100 lies outside). A column of zeros: the trace
// on the centre row. Over 441 samples the runs cover columns 22..45 and 68..90; over 4800
// samples (an Info of a wrong size or length) columns 2..4 and 6..8.
TEST(ScopePanel, BarsAndTraceSpreadOverTheCaptureLength) {
    enum Shape { kFlat, kUp, kDown };
    struct Case {
        const char* name;
        Bytes info;
        std::vector<std::pair<int, Shape>> columns;
    };
    const std::vector<std::pair<int, Shape>> over_441 = {{10, kFlat}, {30, kUp}, {75, kDown}, {95, kFlat}};
    const std::vector<std::pair<int, Shape>> over_4800 = {{3, kUp}, {7, kDown}, {30, kFlat}, {75, kFlat}};
    const Case cases[] = {
        {"441", infoBlock(441, 44100, 0), over_441},
        {"4800", infoBlock(4800, 44100, 0), over_4800},
        {"length 10", infoBlock(10, 44100, 0), over_4800},
        {"length 4801", infoBlock(4801, 44100, 0), over_4800},
        {"11 bytes", shortened(infoBlock(441, 44100, 0)), over_4800},
        {"empty", Bytes{}, over_4800},
    };
    Bytes wave(kWaveBytes, 0);
    for (std::size_t i = 100; i < 200; ++i) wave[i] = 127;
    for (std::size_t i = 300; i < 400; ++i) wave[i] = static_cast<uint8_t>(-127);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig panel;
        panel.show(wave, c.info);
        vorlane::test::gdi::Surface surface(100, 100, kUnpainted);
        panel.paint(surface, 100, 100);
        for (const auto& [x, shape] : c.columns) {
            for (int y = 0; y < 100; ++y) {
                COLORREF want = background();
                if (shape == kFlat && y == 50) want = kLight;
                if (shape == kUp) want = y == 0 ? kLight : y <= 50 ? kDark : background();
                if (shape == kDown && y >= 50) want = kDark;
                ASSERT_EQ(gdi_surface_pixel(surface.dc, x, y), want) << "column " << x << " row " << y;
            }
        }
    }
}

// The text line as the drawing layer writes it: the host's tty font and text colour,
// transparent, top-left aligned at (0, 0), over the background.
void drawText(HDC dc, const std::string& text) {
    const host::TtyStyle tty = host::ttyStyle();
    SelectObject(dc, static_cast<HFONT>(tty.font));
    SetTextColor(dc, static_cast<COLORREF>(tty.text_colour));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOutA(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
}

TEST(ScopePanel, TextLineWhenAskedAndTallerThanThirtyPixels) {
    struct Case {
        Bytes info;
        int height;
        const char* text;  // "" for none
    };
    const Case cases[] = {
        {infoBlock(441, 44100, 1), 100, "  Time 10.000 ms - Freq 100.000 hz - Buffer 441 spl"},
        {infoBlock(960, 48000, 1), 31, "  Time 20.000 ms - Freq 50.000 hz - Buffer 960 spl"},
        {infoBlock(441, 44100, 1), 30, ""},
        {infoBlock(441, 44100, 0), 100, ""},
        {infoBlock(441, 44100, 2), 100, ""},
        {infoBlock(10, 44100, 1), 100, ""},
        {infoBlock(4801, 44100, 1), 100, ""},
    };
    constexpr int kWidth = 320;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Info " << word(c.info, 0) << ", " << word(c.info, 1) << ", "
                                        << word(c.info, 2) << "; height " << c.height);
        PanelRig panel;
        panel.show(Bytes{}, c.info);
        vorlane::test::gdi::Surface surface(kWidth, c.height, kUnpainted);
        panel.paint(surface, kWidth, c.height);
        vorlane::test::gdi::Surface want(kWidth, c.height, background());
        drawText(want.dc, c.text);
        if (std::strlen(c.text) > 0) {
            ASSERT_FALSE(want.changed().empty());
        }
        for (int y = 0; y < c.height / 2; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(gdi_surface_pixel(surface.dc, x, y), gdi_surface_pixel(want.dc, x, y)) << x << "," << y;
    }
}

// From the processing side to the panel: a capture of 0.5 asks for a repaint and is drawn with
// its text; an Info alone asks for none.
TEST(ScopePanel, ShowsTheCaptureTheProcessingSideSent) {
    ScopeRig rig;
    rig.host.set("scope.Time", 1.0);
    rig.host.set("scope.Signal", 0.5);
    rig.host.run(1024);
    auto& scope = dynamic_cast<host::InstanceV3&>(rig.host.instance("scope"));
    EXPECT_EQ(scope.repaintRequests(), 1);
    vorlane::test::gdi::Surface surface(320, 100, kUnpainted);
    ASSERT_TRUE(rig.host.paint("scope", surface.dc, 320, 100));
    vorlane::test::gdi::Surface want(320, 100, background());
    drawText(want.dc, "  Time 10.000 ms - Freq 100.000 hz - Buffer 441 spl");
    for (int x = 0; x < 320; ++x) {
        for (int y = 0; y < 20; ++y) ASSERT_EQ(gdi_surface_pixel(surface.dc, x, y), gdi_surface_pixel(want.dc, x, y));
        // 63 * 0.3937008 = 24.8: the trace on row 26, the bar below it down to the centre row;
        // the last sample drawn (439) lies in column 318.
        EXPECT_EQ(gdi_surface_pixel(surface.dc, x, 26), x < 319 ? kLight : background()) << x;
        EXPECT_EQ(gdi_surface_pixel(surface.dc, x, 38), x < 319 ? kDark : background()) << x;
    }

    PanelRig panel;
    const int before = dynamic_cast<host::InstanceV3&>(panel.rig.host.instance("scope")).repaintRequests();
    host::PinEvent event;
    event.clock = panel.rig.host.clock();
    event.pin = panel.rig.host.instance("scope").info().findGuiPin("Info")->index;
    event.value.bytes = infoBlock(441, 44100, 1);
    panel.rig.host.instance("scope").postGui(event);
    panel.rig.host.run(64);
    EXPECT_EQ(dynamic_cast<host::InstanceV3&>(panel.rig.host.instance("scope")).repaintRequests(), before);
}

}  // namespace
}  // namespace vorlane::scope_test
