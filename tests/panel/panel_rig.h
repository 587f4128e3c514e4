/*
 * Renders a panel into an in-memory cairo image and answers questions about its pixels. A test
 * builds a PanelRig, feeds it port values or sound as a host would, then makes a Picture, which
 * draws the panel once and keeps that result. Anything fed later needs a new Picture to be seen.
 * Writes travel the other way: the panel's callback appends them to the rig, so a test can tell
 * values the panel sent from values it was given.
 */
#pragma once
// The panel of a plug-in of the build's bundle, drawn offscreen into an image the tests read by
// pixel; the port writes it makes are kept.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lv2/ui/panel.h"

namespace vorlane::test::panel {

inline constexpr const char* kSynthUri = "urn:vorlane:lv2:synth";
inline constexpr const char* kDistortionUri = "urn:vorlane:lv2:distortion";
inline constexpr const char* kPlayerUri = "urn:vorlane:lv2:patch";

struct Rgb {
    int r, g, b;
};

// Colours the panel and the modules' panels draw in.
inline constexpr Rgb kValueArc{97, 175, 239};
inline constexpr Rgb kTrackArc{70, 76, 88};
inline constexpr Rgb kResponseCurve{229, 192, 123};
inline constexpr Rgb kErrorText{224, 108, 117};
inline constexpr Rgb kScopeBar{122, 135, 141};
inline constexpr Rgb kScopeTrace{186, 200, 210};

// The tolerance is inclusive and holds per channel, so one channel too far off fails the match
// however close the others are.
inline bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class Picture {
public:
    Picture(lv2::ui::Panel& panel)
        : image_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, panel.width(), panel.height())) {
        cairo_t* cr = cairo_create(image_);
        panel.draw(cr);
        cairo_destroy(cr);
        // Direct reads of the image data need cairo's pending drawing finished first.
        cairo_surface_flush(image_);
    }
    ~Picture() { cairo_surface_destroy(image_); }
    // The destructor releases the surface, so a copy would release it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    Rgb at(double x, double y) const {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        // The stride is in bytes and may include padding, so the row is found on the byte pointer
        // before the cast to 32-bit pixels. Callers keep x and y inside the image.
        const auto* row = cairo_image_surface_get_data(image_) + py * cairo_image_surface_get_stride(image_);
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[px];
        return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }
    // Pixels of the rectangle within `tolerance` of `colour`, as (x, y).
    std::vector<std::pair<int, int>> find(const lv2::ui::Rect& area, Rgb colour, int tolerance) const {
        // Scanned row by row from the top, so the first entry is the leftmost match in the highest
        // matching row.
        std::vector<std::pair<int, int>> found;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
                if (near(at(x, y), colour, tolerance)) found.emplace_back(x, y);
        return found;
    }

private:
    cairo_surface_t* image_;
};

struct PanelRig {
    // Declared before the panel, so it exists before the callback can run and outlives it.
    std::vector<std::pair<uint32_t, float>> writes;
    lv2::ui::Panel panel;

    explicit PanelRig(const std::string& uri = kSynthUri, int width = lv2::ui::kPanelWidth,
                      int height = lv2::ui::kPanelHeight, double scale = 1.0)
        : panel(VORLANE_LV2_BUNDLE, uri, [this](uint32_t index, float value) { writes.emplace_back(index, value); }) {
        panel.setScale(scale);
        panel.setSize(width, height);
    }
    // Gives the position in the controls list, not the port index: cutoff sits at position 0 but
    // is port 3.
    std::size_t control(const std::string& symbol) const {
        const auto& controls = panel.ports().controls;
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].symbol == symbol) return i;
        throw std::runtime_error("no control " + symbol);
    }
    void set(const std::string& symbol, float value) {
        panel.portValue(panel.ports().controls[control(symbol)].index, value);
    }
    // Messages of the instrument: `count` runs of 2048 samples of a sine (silence for 0 Hz).
    void sound(double hz, int count = 4, double level = 0.5) {
        std::vector<float> samples(2048);
        for (int message = 0; message < count; ++message) {
            // The sample number runs on across messages, so the sine keeps its phase where one
            // block meets the next.
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<float>(
                    level * std::sin(2.0 * 3.14159265358979 * hz *
                                     static_cast<double>(message * 2048 + static_cast<int>(i)) / 48000.0));
            panel.scopeSamples(samples, 48000.0f);
        }
    }
};

}  // namespace vorlane::test::panel
