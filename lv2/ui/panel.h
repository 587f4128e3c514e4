#pragma once
// The panel of a Vorlane instrument, independent of the window it lives in: its controls (from
// the plug-in's description, panel_ports.h) as knobs and switches, the patch's name, the
// instrument's errors in words, the scope and the oscillator displays (the modules' own panels,
// module_panels.h) and the filter's measured response (filter_response.h). It lays itself out
// for any size and scale and draws with Cairo onto whatever surface it is given; the window
// (x11_ui.cpp) or an offscreen picture hands it the host's values and the mouse.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lv2/ui/filter_response.h"
#include "lv2/ui/module_panels.h"
#include "lv2/ui/panel_ports.h"

namespace vorlane::lv2::ui {

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct KnobGeometry {
    double cx = 0, cy = 0, radius = 0, line_width = 0;
    Rect cell;  // where the mouse takes it
};

// The knob's sweep: from kKnobStart (lower left) clockwise through kKnobSweep radians.
inline constexpr double kKnobStart = 0.75 * 3.14159265358979323846;
inline constexpr double kKnobSweep = 1.5 * 3.14159265358979323846;

// The size the panel is made for at scale 1, and the limits a window holds it in.
inline constexpr int kPanelWidth = 760;
inline constexpr int kPanelHeight = 544;  // two rows of knobs above the scope
inline constexpr int kPanelMinWidth = 560;
inline constexpr int kPanelMinHeight = 340;
inline constexpr int kPanelMaxWidth = 2400;
inline constexpr int kPanelMaxHeight = 1400;
// Knobs in a row; more controls than this take more rows (the synth's fill two).
inline constexpr std::size_t kKnobsPerRow = 9;

class Panel {
public:
    // `write` takes a port value the user set (the window passes it to the host).
    using WritePort = std::function<void(uint32_t index, float value)>;
    Panel(const std::filesystem::path& bundle, const std::string& plugin_uri, WritePort write);
    ~Panel();

    const PanelPorts& ports() const { return ports_; }

    // From the host: a control port's value (automation, presets, the panel's own writes).
    void portValue(uint32_t index, float value);
    float value(std::size_t control) const { return values_.at(control); }
    // From the instrument's messages.
    void scopeSamples(std::span<const float> samples, float sample_rate);
    void setPatchName(std::string name);
    void setInstrumentError(std::string error);
    // What the instrument refused while it played on (a patch that did not load), in words.
    void setProblem(std::string problem);
    // The patch a player plays: its wave loaders' waves are shown. A file that does not read
    // shows none.
    void setPatchFile(const std::filesystem::path& file);
    // What macro `macro` (1 … 16) does, as the player reports it ("Cutoff: flt.Cutoff 2 … 9 V,
    // linear"); its knob is titled by the name before the colon. Empty: the macro is unbound.
    void setMacroLabel(int macro, std::string label);
    // The title a control's knob shows.
    std::string knobTitle(std::size_t control) const;

    // The mouse, in panel pixels. A press on a knob starts a drag (a double click sets its
    // default, a press on a switch flips it); dragging up turns it up, `fine` ten times slower.
    void press(double x, double y, bool double_click);
    void drag(double x, double y, bool fine);
    void release();
    void wheel(double x, double y, int steps, bool fine);

    void setSize(int width, int height);
    void setScale(double scale);
    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }

    // Takes what finished off the drawing path (the response curve); true when a redraw is due.
    bool idle();
    void draw(cairo_t* cr);
    // Waits for the response measurement asked for last (offscreen pictures, tests).
    void waitForResponse();

    // Where things are, for the window and for tests.
    KnobGeometry knob(std::size_t control) const;
    Rect scopeArea() const;
    Rect waveArea(std::size_t wave) const;
    Rect responseArea() const;
    // The response plot's x for a frequency and y for a level, inside responseArea().
    double responseX(double hz) const;
    double responseY(double db) const;
    std::size_t waveCount() const { return modules_.waveCount(); }

private:
    std::optional<std::size_t> controlAt(double x, double y) const;
    void set(std::size_t control, float value);
    void requestResponse();
    // The cutoff port's value as the filter's volts (a port in Hz is turned into them).
    float cutoffVolts() const;
    std::string errorText() const;
    void drawHeader(cairo_t* cr);
    void drawKnob(cairo_t* cr, std::size_t control);
    // A module's panel in its frame, painted again only when its image was dropped.
    using ModulePainter = std::function<cairo_surface_t*(int width, int height)>;
    void drawModule(cairo_t* cr, const Rect& area, const std::string& title, cairo_surface_t*& cache,
                    const ModulePainter& paint);
    void drawResponse(cairo_t* cr);
    void dropCaches();
    std::size_t knobRows() const;

    PanelPorts ports_;
    WritePort write_;
    std::vector<float> values_;
    std::optional<std::size_t> cutoff_, resonance_, mode_, wave_;  // controls the displays follow

    ModulePanels modules_;
    FilterResponse response_;
    std::optional<FilterCurve> curve_;

    std::string patch_name_;
    std::string instrument_error_;
    std::string problem_;
    std::string panel_error_;
    std::map<std::size_t, std::string> macro_labels_;  // control index to what it does

    int width_ = kPanelWidth;
    int height_ = kPanelHeight;
    double scale_ = 1.0;

    std::optional<std::size_t> dragging_;
    double drag_y_ = 0;
    double drag_fraction_ = 0;

    cairo_surface_t* scope_image_ = nullptr;
    std::vector<cairo_surface_t*> wave_images_;
    bool dirty_ = true;
};

}  // namespace vorlane::lv2::ui
