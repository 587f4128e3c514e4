// The panel drawn offscreen, as the window draws it, read by pixel: knobs at their values at two
// sizes, the mouse turning them into port writes, the scope's trace with and without sound, the
// filter's measured response peaking at the cutoff, the instrument's errors in words; a patch
// player's sixteen macros in two rows titled by what they do, and its patch's waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/panel/panel_rig.h"

namespace vorlane::test::panel {
namespace {

// The cutoff port's Hz for the filter's volts.
float hertz(double volts) { return static_cast<float>(440.0 * std::exp2(volts - 5.0)); }

using lv2::ui::kKnobStart;
using lv2::ui::kKnobSweep;

TEST(PanelPorts, ComeFromThePluginsDescription) {
    PanelRig rig;
    const auto& ports = rig.panel.ports();
    EXPECT_EQ(ports.plugin_name, "Vorlane Synth");
    std::vector<std::string> symbols;
    for (const auto& port : ports.controls) symbols.push_back(port.symbol);
    // The order matters as well as the names, since a control's position in this list is the
    // number that knob() and value() take.
    EXPECT_EQ(symbols, (std::vector<std::string>{"cutoff", "resonance", "filter_mode", "drive", "level", "wave",
                                                 "attack", "decay", "sustain", "release", "velocity_level",
                                                 "velocity_cutoff", "key_tracking", "bend_range", "wheel_vibrato",
                                                 "wheel_cutoff", "master", "sound"}));
    EXPECT_EQ(ports.notify_port, 21u);
    const auto& cutoff = ports.controls[rig.control("cutoff")];
    // The first control is not port 0, so the panel must write with this index and not with the
    // position in the list.
    EXPECT_EQ(cutoff.index, 3u);
    EXPECT_EQ(cutoff.text(440.0f), "440.00 Hz");
    EXPECT_TRUE(cutoff.logarithmic);
    const auto& mode = ports.controls[rig.control("filter_mode")];
    EXPECT_TRUE(mode.integer);
    EXPECT_EQ(mode.scale_points.size(), 32u);
    // A value that has a scale point is shown by that point's label instead of as a number.
    EXPECT_EQ(mode.text(12.0f), "LP12");

    PanelRig distortion(kDistortionUri);
    EXPECT_FALSE(distortion.panel.ports().notify_port.has_value());
    EXPECT_TRUE(distortion.panel.ports().controls[distortion.control("dist_on")].isSwitch());
    EXPECT_THROW(PanelRig("urn:vorlane:lv2:none"), std::exception);
}

// The value arc ends at the value: just before its angle the value's colour, just after the
// track's, for every knob at two sizes.
TEST(PanelKnobs, ArcEndsAtTheValue) {
    struct Size {
        int width, height;
        double scale;
    };
    const std::vector<std::pair<std::string, float>> values{{"cutoff", 55.0f},      {"resonance", 0.8f},
                                                            {"filter_mode", 20.0f}, {"drive", 0.3f},
                                                            {"level", 0.6f},        {"wave", 2.5f}};
    for (const Size size : {Size{760, 440, 1.0}, Size{1520, 880, 2.0}}) {
        SCOPED_TRACE(size.width);
        PanelRig rig(kSynthUri, size.width, size.height, size.scale);
        // Every value is set before the one picture is drawn, so each arc is also checked with the
        // other knobs moved from their defaults.
        for (const auto& [symbol, value] : values) rig.set(symbol, value);
        const Picture picture(rig.panel);
        for (const auto& [symbol, value] : values) {
            SCOPED_TRACE(symbol);
            const std::size_t c = rig.control(symbol);
            const auto& port = rig.panel.ports().controls[c];
            const auto knob = rig.panel.knob(c);
            // A logarithmic port turns by ratios. With a range from 13.75 Hz to 19912 Hz, which is
            // 10.5 octaves, 55 Hz lies two octaves up and gives 2 / 10.5, about 0.19 of the sweep;
            // a linear fraction would be near 0.002.
            const double fraction = port.logarithmic
                                        ? std::log(static_cast<double>(value / port.minimum)) /
                                              std::log(static_cast<double>(port.maximum / port.minimum))
                                        : static_cast<double>((value - port.minimum) / (port.maximum - port.minimum));
            const double at = kKnobStart + kKnobSweep * fraction;
            // Image y grows downwards, so a growing angle moves clockwise on the screen. The point
            // lies on the knob's radius, where the arc is stroked.
            const auto point = [&](double angle) {
                return picture.at(knob.cx + knob.radius * std::cos(angle), knob.cy + knob.radius * std::sin(angle));
            };
            // 0.12 radians to either side keeps both samples clear of the blended pixels at the
            // arc's end. A new test value must lie further than that from both ends of the sweep,
            // or a sample misses the arc.
            EXPECT_TRUE(near(point(at - 0.12), kValueArc, 12));
            EXPECT_TRUE(near(point(at + 0.12), kTrackArc, 12));
            // Shows that the value arc begins at the start of the sweep, which the two samples
            // around its end cannot tell.
            EXPECT_TRUE(near(point(kKnobStart + 0.05), kValueArc, 12));
        }
    }
}

TEST(PanelKnobs, TheMouseWritesThePort) {
    struct Case {
        const char* name;
        const char* symbol;
        double scale;
        std::function<void(lv2::ui::Panel&, const lv2::ui::KnobGeometry&)> act;
        float expected;
    };
    // Two moves, at half and at full distance, both measured from the press. A panel that added up
    // these offsets would turn one and a half times too far, so the expected values also check how
    // successive moves combine.
    const auto drag = [](double dy, bool fine) {
        return [dy, fine](lv2::ui::Panel& panel, const lv2::ui::KnobGeometry& k) {
            panel.press(k.cx, k.cy, false);
            panel.drag(k.cx, k.cy + dy / 2, fine);
            panel.drag(k.cx, k.cy + dy, fine);
            panel.release();
        };
    };
    const auto wheel = [](int steps, bool fine) {
        return [steps, fine](lv2::ui::Panel& panel, const lv2::ui::KnobGeometry& k) {
            panel.wheel(k.cx, k.cy, steps, fine);
        };
    };
    // The expected values follow from the defaults and the travel. The cutoff starts at 6.5 V and
    // 200 pixels cover its 10.5 V, so 100 pixels down take off 5.25 V and leave 1.25 V, about 32.7
    // Hz; a fine drag moves a tenth of that. Resonance starts at 0.25 with wheel steps of 0.01, or
    // 0.001 when fine: 0.25 + 0.03 = 0.28 and 0.25 - 0.005 = 0.245. For the filter mode, 31 pixels
    // of 200 over a range of 31 give 4.8, so 12 becomes 16.8 and lands on 17. Rounding after each
    // half of the drag would end at 16.
    const std::vector<Case> cases{
        // The cutoff in Hz turns by ratios: its knob moves as the filter's volts would.
        {"drag down half the span", "cutoff", 1.0, drag(100, false), hertz(6.5 - 5.25)},
        {"drag up past the top", "cutoff", 1.0, drag(-300, false), 19912.127f},
        {"fine drag", "cutoff", 1.0, drag(100, true), hertz(6.5 - 0.525)},
        {"drag at scale 2 covers twice the pixels", "cutoff", 2.0, drag(200, false), hertz(6.5 - 5.25)},
        {"wheel", "resonance", 1.0, wheel(3, false), 0.28f},
        {"fine wheel", "resonance", 1.0, wheel(-5, true), 0.245f},
        {"wheel on a choice steps by one", "filter_mode", 1.0, wheel(1, false), 13.0f},
        {"drag on a choice lands on a whole number", "filter_mode", 1.0, drag(-31, false), 17.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window grows with the scale, so the layout stays in proportion and only the pixel
        // distances of a drag change.
        PanelRig rig(kSynthUri, static_cast<int>(760 * c.scale), static_cast<int>(440 * c.scale), c.scale);
        const std::size_t control = rig.control(c.symbol);
        c.act(rig.panel, rig.panel.knob(control));
        ASSERT_FALSE(rig.writes.empty());
        // A drag may write at each move, so the last write is the one that counts.
        EXPECT_EQ(rig.writes.back().first, rig.panel.ports().controls[control].index);
        // Relative above 1 and absolute below: about 2 Hz at the top of the cutoff, 0.0001 for a
        // resonance.
        const double tolerance = 1e-4 * std::max(1.0, static_cast<double>(c.expected));
        EXPECT_NEAR(rig.writes.back().second, c.expected, tolerance);
        // The panel must hold what it wrote, or the knob would be drawn somewhere other than where
        // the host has the port.
        EXPECT_NEAR(rig.panel.value(control), c.expected, tolerance);
    }
}

TEST(PanelKnobs, HostValuesMoveKnobsWithoutWritingBackAndDoubleClickResets) {
    PanelRig rig;
    const std::size_t drive = rig.control("drive");
    rig.set("drive", 0.9f);
    rig.set("cutoff", 30000.0f);  // beyond the range: held at its end
    EXPECT_FLOAT_EQ(rig.panel.value(drive), 0.9f);
    EXPECT_FLOAT_EQ(rig.panel.value(rig.control("cutoff")), 19912.127f);
    // Echoing a host's value back would make the panel answer automation with writes of its own,
    // even for the value it had to clamp.
    EXPECT_TRUE(rig.writes.empty());
    const auto knob = rig.panel.knob(drive);
    // The third argument marks a double click. The reset to the default of 0.5 has to be written,
    // or the host would keep 0.9.
    rig.panel.press(knob.cx, knob.cy, true);
    ASSERT_EQ(rig.writes.size(), 1u);
    EXPECT_FLOAT_EQ(rig.writes.back().second, 0.5f);

    PanelRig distortion(kDistortionUri);
    const std::size_t on = distortion.control("dist_on");
    const auto toggle = distortion.panel.knob(on);
    // A switch acts on the press itself, with no drag or release. It starts on, so the one write
    // is 0.
    distortion.panel.press(toggle.cx, toggle.cy, false);
    distortion.panel.press(toggle.cx, toggle.cy + 400, false);  // outside every control: nothing
    ASSERT_EQ(distortion.writes.size(), 1u);
    EXPECT_FLOAT_EQ(distortion.writes.back().second, 0.0f);
}

// Rows of the scope's picture holding its bars or trace away from the centre line.
std::size_t scopeDeflection(PanelRig& rig) {
    // Counts pixels in the upper half only. The title strip of 18 units is left out, and the
    // searched area runs from 20 pixels below it to 4 pixels above the centre line, so a flat line
    // and its blended edge count as nothing. The two colours are further apart than the tolerance
    // allows, so no pixel is counted twice.
    const Picture picture(rig.panel);
    const auto area = rig.panel.scopeArea();
    const double top = std::round(area.y + 18 * rig.panel.scale());
    const double centre = top + std::floor((area.y + area.height - top) / 2);
    const lv2::ui::Rect away{area.x, top + 20, area.width, centre - top - 24};
    return picture.find(away, kScopeBar, 2).size() + picture.find(away, kScopeTrace, 2).size();
}

TEST(PanelScope, ShowsATraceWithSoundAndAFlatLineWithout) {
    PanelRig sounding;
    sounding.sound(220.0);
    EXPECT_GT(scopeDeflection(sounding), 500u);

    PanelRig silent;
    // Silence is sent as real messages, so this checks a trace drawn from zero samples and not a
    // scope that has received nothing.
    silent.sound(0.0);
    EXPECT_EQ(scopeDeflection(silent), 0u);

    PanelRig larger(kSynthUri, 1520, 880, 2.0);
    larger.sound(220.0);
    // Twice the scale gives four times the area, hence four times the threshold.
    EXPECT_GT(scopeDeflection(larger), 2000u);
}

// The response curve's pixels: its highest point, and its height at the lowest frequency drawn.
struct CurveShape {
    // The highest point has the smallest y, as image rows count downwards.
    std::pair<int, int> peak;
    int left_y;
};
CurveShape curveShape(PanelRig& rig) {
    // A Picture keeps what is drawn at the moment it is made, so the response must be ready first.
    rig.panel.waitForResponse();
    const Picture picture(rig.panel);
    const auto area = rig.panel.responseArea();
    // The top 20 rows are left out of the search, and the wide tolerance takes in blended pixels
    // along the curve's edge.
    const auto curve = picture.find({area.x, area.y + 20, area.width, area.height - 20}, kResponseCurve, 30);
    if (curve.empty()) throw std::runtime_error("no response curve drawn");
    CurveShape shape{curve.front(), curve.front().second};
    int left_x = curve.front().first;
    for (const auto& [x, y] : curve) {
        if (y < shape.peak.second) shape.peak = {x, y};
        // Of the leftmost column the upper edge is kept. The peak is an upper edge too, so the
        // line's thickness cancels out when the two heights are subtracted.
        if (x < left_x || (x == left_x && y < shape.left_y)) {
            left_x = x;
            shape.left_y = y;
        }
    }
    return shape;
}

TEST(PanelResponse, PeaksAtTheCutoffWithHighResonance) {
    for (const float cutoff : {4.0f, 6.5f, 8.0f}) {
        SCOPED_TRACE(cutoff);
        PanelRig rig;
        // The loop counts in the filter's volts while the port takes Hz: 4 V is 220 Hz, 6.5 V
        // about 1245 Hz and 8 V 3520 Hz.
        rig.set("cutoff", hertz(cutoff));
        rig.set("resonance", 0.9f);
        const CurveShape shape = curveShape(rig);
        const auto area = rig.panel.responseArea();
        // The peak may lie up to 6% of the display's width from the cutoff. Heights are compared
        // next as differences of responseY, which turns decibels into pixels at the panel's own
        // scale.
        EXPECT_NEAR(shape.peak.first, rig.panel.responseX(lv2::ui::cutoffHz(cutoff)), area.width * 0.06);
        // At least 3 dB above the pass band.
        EXPECT_GT(shape.left_y - shape.peak.second, rig.panel.responseY(0.0) - rig.panel.responseY(3.0));
    }
    // The counterpart: without resonance the highest point stays within 1 dB of the left end, so
    // the peaks above come from the resonance setting.
    PanelRig flat;
    flat.set("resonance", 0.0f);
    const CurveShape shape = curveShape(flat);
    EXPECT_LT(shape.left_y - shape.peak.second, flat.panel.responseY(0.0) - flat.panel.responseY(1.0));
}

TEST(PanelHeader, ShowsTheInstrumentsErrorInWords) {
    PanelRig rig;
    const lv2::ui::Rect header{0, 0, static_cast<double>(rig.panel.width()), 28};
    // The colour must be absent first, or the count after the error would prove nothing. Each
    // check makes its own Picture because an earlier one would not show the change.
    EXPECT_TRUE(Picture(rig.panel).find(header, kErrorText, 20).empty());
    rig.panel.setInstrumentError("std::bad_alloc");
    EXPECT_GT(Picture(rig.panel).find(header, kErrorText, 20).size(), 50u);
}

TEST(PanelPlayer, SixteenMacrosInTwoRowsTitledByWhatTheyDo) {
    PanelRig rig(kPlayerUri);
    const auto& ports = rig.panel.ports();
    EXPECT_EQ(ports.plugin_name, "Vorlane Patch");
    ASSERT_EQ(ports.controls.size(), 16u);
    EXPECT_EQ(ports.control_port, 0u);
    EXPECT_EQ(ports.notify_port, 1u);
    // kKnobsPerRow a row, none overlapping, all inside the panel and above the modules.
    constexpr std::size_t kRow = lv2::ui::kKnobsPerRow;
    // Together these hold the layout to exactly two rows: one row cannot take all sixteen knobs,
    // and two can.
    static_assert(kRow < 16 && 2 * kRow >= 16);
    for (std::size_t c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        const auto cell = rig.panel.knob(c).cell;
        // Each cell is level with the first knob of its row.
        EXPECT_EQ(cell.y, rig.panel.knob(c < kRow ? 0 : kRow).cell.y);
        EXPECT_LE(cell.x + cell.width, rig.panel.width());
        EXPECT_LE(cell.y + cell.height, rig.panel.scopeArea().y);
        // The first knob of a row has no neighbour to its left. The small allowance below absorbs
        // rounding where cells touch exactly.
        if (c % kRow != 0) {
            EXPECT_GE(cell.x, rig.panel.knob(c - 1).cell.x + rig.panel.knob(c - 1).cell.width - 1e-9);
        }
    }
    EXPECT_GT(rig.panel.knob(kRow).cell.y, rig.panel.knob(0).cell.y);
    EXPECT_GT(rig.panel.scopeArea().height, 100.0);

    EXPECT_EQ(rig.panel.knobTitle(0), "Macro 1");
    // Labels count macros from 1 and knobs from 0, so label 16 belongs to knob 15. The title is
    // the text before the colon, and an empty label brings back the numbered name.
    rig.panel.setMacroLabel(1, "Cutoff: flt0.Cutoff, flt1.Cutoff 2 … 9 V, linear");
    rig.panel.setMacroLabel(16, "Drive: dist.Boost in 0 … 10 V, exponential");
    EXPECT_EQ(rig.panel.knobTitle(0), "Cutoff");
    EXPECT_EQ(rig.panel.knobTitle(1), "Macro 2");
    EXPECT_EQ(rig.panel.knobTitle(15), "Drive");
    rig.panel.setMacroLabel(1, "");
    EXPECT_EQ(rig.panel.knobTitle(0), "Macro 1");
}

// The patch it plays names a wave loader's waves: the oscillator displays show them; a file that
// does not read shows none, and what was refused is in the header in words.
TEST(PanelPlayer, ShowsThePatchsWavesAndWhatWasRefused) {
    PanelRig rig(kPlayerUri);
    EXPECT_EQ(rig.panel.waveCount(), 0u);
    rig.panel.setPatchFile(std::filesystem::path(VORLANE_LV2_BUNDLE) / "vorlane-synth.json");
    // Stops the test here on a mismatch, since waveArea is asked for both displays below.
    ASSERT_EQ(rig.panel.waveCount(), 2u);
    const Picture picture(rig.panel);
    for (std::size_t w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        const lv2::ui::Rect area = rig.panel.waveArea(w);
        // The display draws its wave in colours of its own over its dark background.
        std::size_t lit = 0;
        // Skips the top 20 rows of the display, so that only the part below them is counted.
        for (int y = static_cast<int>(area.y + 20); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                const Rgb pixel = picture.at(x, y);
                // The sum can reach 765, so a pixel counts as lit when its channels average above
                // 100, whatever its hue.
                if (pixel.r + pixel.g + pixel.b > 300) ++lit;
            }
        EXPECT_GT(lit, 20u);
    }
    // A file that cannot be read drops the waves of the one before, so the displays never show a
    // patch that is no longer set. It puts no error in the header by itself; that text comes
    // through setProblem, and an empty text clears it.
    rig.panel.setPatchFile("/nonexistent/patch.json");
    EXPECT_EQ(rig.panel.waveCount(), 0u);

    const lv2::ui::Rect header{0, 0, static_cast<double>(rig.panel.width()), 28};
    EXPECT_TRUE(Picture(rig.panel).find(header, kErrorText, 20).empty());
    rig.panel.setProblem("patch \"x.json\": unknown module \"QZ-MOD VORLAND\"");
    EXPECT_GT(Picture(rig.panel).find(header, kErrorText, 20).size(), 50u);
    rig.panel.setProblem("");
    EXPECT_TRUE(Picture(rig.panel).find(header, kErrorText, 20).empty());
}

}  // namespace
}  // namespace vorlane::test::panel
