/*
 * Holds one fitted value per control and turns host updates, mouse input and instrument messages
 * into changes of that state, which draw() then paints. Values arrive through portValue() from the
 * host or through set() from the mouse, and only set() calls the write callback. Both ask for a
 * new filter curve, which is measured apart from drawing and collected by idle(). Changes mark a
 * shared dirty flag that idle() reads and clears, so a caller polls idle() and draws when it
 * returns true. Scope and wave images are kept as Cairo surfaces until new data, size or scale
 * drops them.
 */
#include "lv2/ui/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "lv2/port_table.h"

namespace vorlane::lv2::ui {

namespace {

struct Colour {
    double r, g, b;
};
constexpr Colour kBackground{0.118, 0.129, 0.153};
constexpr Colour kFrame{0.157, 0.173, 0.204};  // the modules' own "tty" background
constexpr Colour kText{0.863, 0.863, 0.863};
constexpr Colour kDim{0.55, 0.58, 0.62};
constexpr Colour kTrack{0.275, 0.298, 0.345};
constexpr Colour kValue{0.380, 0.686, 0.937};
constexpr Colour kCurve{0.898, 0.753, 0.482};
constexpr Colour kError{0.878, 0.424, 0.459};

// Levels and frequencies outside these bounds are pinned to the plot's edge by responseX() and
// responseY(), so a curve never leaves its frame.
constexpr double kResponseTopDb = 24.0;
constexpr double kResponseBottomDb = -48.0;
constexpr double kResponseLowHz = 20.0;
constexpr double kResponseHighHz = 20000.0;
// Pixels of drag for the whole range, at scale 1.
constexpr double kDragSpan = 200.0;
// Multiplies the drag span but divides the wheel step, so both get ten times finer.
constexpr double kFineFactor = 10.0;
constexpr double kWheelStep = 0.01;

void colour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// `width` > 0: a text wider than that is set smaller until it fits (a long port name over its knob).
void text(cairo_t* cr, double x, double y, const std::string& what, double size, const Colour& c, double align = 0.0,
          double width = 0.0) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, what.c_str(), &extents);
    if (width > 0.0 && extents.x_advance > width) {
        // Advance grows about linearly with size: 120 wide at size 11 in a width of 80 gives 11 *
        // 80 / 120 = 7.3. The extents are then taken again because the alignment below uses them.
        cairo_set_font_size(cr, size * width / extents.x_advance);
        cairo_text_extents(cr, what.c_str(), &extents);
    }
    colour(cr, c);
    // `align` is the share of the text lying left of x: 0 starts at x, 0.5 centres on it, 1 ends
    // there. y is the baseline, not the top.
    cairo_move_to(cr, x - align * extents.x_advance, y);
    cairo_show_text(cr, what.c_str());
}

// The order of `symbols` outranks the order of the ports: with {"resonance", "res"} a port
// "resonance" wins even if "res" comes earlier in the list.
std::optional<std::size_t> findControl(const PanelPorts& ports, std::initializer_list<const char*> symbols) {
    for (const char* symbol : symbols)
        for (std::size_t i = 0; i < ports.controls.size(); ++i)
            if (ports.controls[i].symbol == symbol) return i;
    return std::nullopt;
}

// Where a value lies in its port's range, from 0 to 1; valueAt() is the inverse. On a logarithmic
// port equal ratios take equal distances, so in 20 to 20000 the value 632 gives log(31.6) /
// log(1000) = 0.5. That branch needs a minimum above zero and a larger maximum. A linear port with
// an empty range gives 0 instead of dividing by zero.
double fractionOf(const PanelPort& port, float value) {
    if (port.logarithmic) {
        const auto low = static_cast<double>(port.minimum);
        const double ratio = std::log(static_cast<double>(port.maximum) / low);
        return std::clamp(std::log(static_cast<double>(port.fit(value)) / low) / ratio, 0.0, 1.0);
    }
    const double low = static_cast<double>(port.minimum);
    const double span = static_cast<double>(port.maximum) - low;
    return span > 0 ? std::clamp((static_cast<double>(value) - low) / span, 0.0, 1.0) : 0.0;
}

// The fraction is clamped before use and the result goes through the port's fit() last, so turning
// it back with fractionOf() need not give the same fraction. On a logarithmic port from 20 to
// 20000, 0.5 gives 20 * 1000^0.5 = 632.
float valueAt(const PanelPort& port, double fraction) {
    if (port.logarithmic) {
        const auto low = static_cast<double>(port.minimum);
        const double ratio = static_cast<double>(port.maximum) / low;
        return port.fit(static_cast<float>(low * std::pow(ratio, std::clamp(fraction, 0.0, 1.0))));
    }
    const double low = static_cast<double>(port.minimum);
    const double high = static_cast<double>(port.maximum);
    return port.fit(static_cast<float>(low + std::clamp(fraction, 0.0, 1.0) * (high - low)));
}

std::string keyOf(const std::string& plugin_uri) {
    const std::string base = kUriBase;
    // rfind with position 0 can match only at the very start, so this is a prefix test; a URI
    // without the base is returned whole.
    return plugin_uri.rfind(base, 0) == 0 ? plugin_uri.substr(base.size()) : plugin_uri;
}

}  // namespace

// ports_ is read first because values_ and the control lookups below index into it. values_ stays
// parallel to ports_.controls for the panel's whole life, and every control index used here counts
// into both, unlike a port's own `index`, which is the host's number.
Panel::Panel(const std::filesystem::path& bundle, const std::string& plugin_uri, WritePort write)
    : ports_(readPanelPorts(bundle, plugin_uri)),
      write_(std::move(write)),
      modules_(bundle, wavesOfPatch(bundle, "vorlane-" + keyOf(plugin_uri) + ".json")),
      response_(bundle / kModuleFolder) {
    for (const PanelPort& port : ports_.controls) values_.push_back(port.default_value);
    cutoff_ = findControl(ports_, {"cutoff"});
    resonance_ = findControl(ports_, {"resonance", "res"});
    mode_ = findControl(ports_, {"filter_mode", "mode"});
    wave_ = findControl(ports_, {"wave"});
    // One empty slot per wave; drawModule() fills a slot the first time it is drawn.
    wave_images_.assign(modules_.waveCount(), nullptr);
    // Has to come after the defaults and lookups, since the request is built from them.
    requestResponse();
}

Panel::~Panel() { dropCaches(); }

// The panel owns these surfaces through raw pointers. Each is set to null after it is destroyed,
// which both prevents a second destroy and tells drawModule() to paint anew. The number of wave
// slots stays as it is.
void Panel::dropCaches() {
    if (scope_image_ != nullptr) cairo_surface_destroy(scope_image_);
    scope_image_ = nullptr;
    for (cairo_surface_t*& image : wave_images_) {
        if (image != nullptr) cairo_surface_destroy(image);
        image = nullptr;
    }
    dirty_ = true;
}

// Takes a value from the host without calling write_, so nothing is echoed back. A port index that
// belongs to no control is ignored.
void Panel::portValue(uint32_t index, float value) {
    for (std::size_t i = 0; i < ports_.controls.size(); ++i)
        if (ports_.controls[i].index == index) {
            const float fitted = ports_.controls[i].fit(value);
            // The host's report of the panel's own write ends here, since set() has already stored
            // that value; no redraw or new measurement follows.
            if (values_[i] == fitted) return;
            values_[i] = fitted;
            dirty_ = true;
            requestResponse();
            return;
        }
}

void Panel::set(std::size_t control, float value) {
    const float fitted = ports_.controls[control].fit(value);
    if (values_[control] == fitted) return;
    // Stored before write_ runs, so a callback that reports the same value straight back through
    // portValue() finds nothing changed. write_ may be empty, as in the offscreen tool.
    values_[control] = fitted;
    dirty_ = true;
    requestResponse();
    if (write_) write_(ports_.controls[control].index, fitted);
}

void Panel::scopeSamples(std::span<const float> samples, float sample_rate) {
    try {
        modules_.feed(samples, sample_rate);
    } catch (const std::exception& error) {
        // The failure is kept as text for the header rather than thrown on to the caller; the old
        // image is dropped either way.
        panel_error_ = std::string("scope: ") + error.what();
    }
    if (scope_image_ != nullptr) cairo_surface_destroy(scope_image_);
    scope_image_ = nullptr;
    dirty_ = true;
}

void Panel::setPatchName(std::string name) {
    if (name == patch_name_) return;
    patch_name_ = std::move(name);
    dirty_ = true;
}

void Panel::setInstrumentError(std::string error) {
    if (error == instrument_error_) return;
    instrument_error_ = std::move(error);
    dirty_ = true;
}

void Panel::setProblem(std::string problem) {
    if (problem == problem_) return;
    problem_ = std::move(problem);
    dirty_ = true;
}

void Panel::setPatchFile(const std::filesystem::path& file) {
    // The new waves go in first because their number sets the size of wave_images_ below. The old
    // surfaces must be destroyed before assign(), which would only overwrite the raw pointers and
    // leak them.
    modules_.setWaves(wavesOfPatchFile(file));
    for (cairo_surface_t*& image : wave_images_)
        if (image != nullptr) cairo_surface_destroy(image);
    wave_images_.assign(modules_.waveCount(), nullptr);
    dirty_ = true;
}

void Panel::setMacroLabel(int macro, std::string label) {
    // The temporary string lives until the end of this statement, so the pointer is valid for the
    // whole search. A plug-in without a control "macro_N" is left unchanged.
    const auto control = findControl(ports_, {("macro_" + std::to_string(macro)).c_str()});
    if (!control) return;
    if (label.empty())
        macro_labels_.erase(*control);
    else
        macro_labels_[*control] = std::move(label);
    dirty_ = true;
}

std::string Panel::knobTitle(std::size_t control) const {
    const auto bound = macro_labels_.find(control);
    if (bound == macro_labels_.end()) return ports_.controls.at(control).name;
    // A label without a colon makes find() return npos, and substr() then takes the whole label.
    return bound->second.substr(0, bound->second.find(':'));
}

// Call only when cutoff_ is set. A port in Hz is converted at one volt per octave with 440 Hz at 5
// V, so 880 Hz gives 6 V and 220 Hz gives 4 V. Other units, and values that have no logarithm, are
// returned as they are.
float Panel::cutoffVolts() const {
    const float value = values_[*cutoff_];
    if (ports_.controls[*cutoff_].unit != "Hz" || !(value > 0.0f)) return value;
    return static_cast<float>(5.0 + std::log2(static_cast<double>(value) / 440.0));
}

// Asks for a curve at the present settings. A plug-in without a cutoff control gets none, and
// without a resonance or mode control the setting keeps its own default for that field.
void Panel::requestResponse() {
    if (!cutoff_) return;
    FilterSetting setting;
    setting.cutoff_volts = cutoffVolts();
    if (resonance_) setting.resonance = values_[*resonance_];
    if (mode_) setting.mode = static_cast<int>(values_[*mode_]);
    response_.request(setting);
}

void Panel::waitForResponse() {
    response_.waitIdle();
    // Waiting alone does not show the curve: idle() moves it into curve_. It also clears the dirty
    // flag and its result is dropped here, so draw after this call without asking idle() again.
    idle();
}

// Reading the flag clears it, so several changes between two calls cost one redraw, and a caller
// that ignores a true result loses that redraw.
bool Panel::idle() {
    if (auto finished = response_.takeFinished()) {
        curve_ = std::move(finished);
        dirty_ = true;
    }
    const bool due = dirty_;
    dirty_ = false;
    return due;
}

void Panel::setSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The cached images were painted for the old size in pixels and would no longer fit their
    // frames.
    dropCaches();
}

void Panel::setScale(double scale) {
    // Clamped before the comparison, so asking for 5 when the scale is already 4 changes nothing
    // and keeps the images.
    scale = std::clamp(scale, 0.5, 4.0);
    if (scale == scale_) return;
    scale_ = scale;
    dropCaches();
}

// Layout: a header line, rows of knobs (at most kKnobsPerRow each, so that knobs stay large),
// and below them the scope, the wave displays stacked and the filter's response, side by side.
std::size_t Panel::knobRows() const {
    // Division rounded up: 9 controls give 17 / 9 = 1 row, 10 give 18 / 9 = 2. No controls still
    // reserve one row.
    return std::max<std::size_t>(1, (ports_.controls.size() + kKnobsPerRow - 1) / kKnobsPerRow);
}

// Every row uses the same cell width, even a last row that is not full, so columns line up. At
// width 760 and scale 1 with nine or more controls a cell is (760 - 16) / 9 = 82.7 wide and the
// radius is min(33.3, 28) = 28. The lower limits keep the knob drawable in a very narrow window.
KnobGeometry Panel::knob(std::size_t control) const {
    const double s = scale_;
    const double margin = 8 * s;
    const double row_height = 104 * s;
    const double row_top = 30 * s + row_height * static_cast<double>(control / kKnobsPerRow);
    const double count = static_cast<double>(std::clamp<std::size_t>(ports_.controls.size(), 1, kKnobsPerRow));
    const double cell_width = std::min(96 * s, (width_ - 2 * margin) / count);
    KnobGeometry g;
    g.cell = {margin + cell_width * static_cast<double>(control % kKnobsPerRow), row_top, cell_width, row_height};
    g.radius = std::max(4.0, std::min(cell_width * 0.5 - 8 * s, 28 * s));
    g.cx = g.cell.x + cell_width / 2;
    g.cy = row_top + 20 * s + g.radius + 4 * s;
    g.line_width = std::max(2.0, 5 * s);
    return g;
}

namespace {
struct Lower {
    double top, height, scope_width, wave_width, response_width, margin;
};
// Splits the space under the knobs into three columns with four margins: left, right and two
// between. At 760 by 544, scale 1 and two rows, top is 30 + 208 + 8 = 246, height 290, and the 728
// free pixels become about 306, 160 and 262. The 30 and 104 must match knob(), or the displays
// would overlap the knobs.
Lower lowerArea(int width, int height, double s, std::size_t knob_rows) {
    Lower l{};
    l.margin = 8 * s;
    l.top = 30 * s + 104 * s * static_cast<double>(knob_rows) + l.margin;
    l.height = std::max(10.0, height - l.top - l.margin);
    const double free = std::max(30.0, width - 4 * l.margin);
    l.scope_width = free * 0.42;
    l.wave_width = free * 0.22;
    l.response_width = free - l.scope_width - l.wave_width;
    return l;
}
}  // namespace

Rect Panel::scopeArea() const {
    const Lower l = lowerArea(width_, height_, scale_, knobRows());
    return {l.margin, l.top, l.scope_width, l.height};
}

Rect Panel::waveArea(std::size_t wave) const {
    const Lower l = lowerArea(width_, height_, scale_, knobRows());
    const double count = static_cast<double>(std::max<std::size_t>(waveCount(), 1));
    // Gaps are taken off before dividing: two waves in a height of 290 get (290 - 8) / 2 = 141
    // each. The count of at least 1 avoids a division by zero.
    const double each = (l.height - (count - 1) * l.margin) / count;
    return {2 * l.margin + l.scope_width, l.top + static_cast<double>(wave) * (each + l.margin), l.wave_width, each};
}

Rect Panel::responseArea() const {
    const Lower l = lowerArea(width_, height_, scale_, knobRows());
    return {3 * l.margin + l.scope_width + l.wave_width, l.top, l.response_width, l.height};
}

// The plot inside the response area leaves room for its title.
double Panel::responseX(double hz) const {
    const Rect a = responseArea();
    // Logarithmic over three decades: 200 Hz lies at one third of the width and 2000 Hz at two
    // thirds.
    const double f = std::log(hz / kResponseLowHz) / std::log(kResponseHighHz / kResponseLowHz);
    return a.x + std::clamp(f, 0.0, 1.0) * a.width;
}

double Panel::responseY(double db) const {
    const Rect a = responseArea();
    const double top = a.y + 18 * scale_;
    // Measured downwards from the top of the plot: 0 dB gives 24 / 72, one third of the way down.
    const double f =
        (kResponseTopDb - std::clamp(db, kResponseBottomDb, kResponseTopDb)) / (kResponseTopDb - kResponseBottomDb);
    return top + f * (a.y + a.height - top);
}

// The whole cell counts, title and value text included, so a press need not hit the knob itself.
std::optional<std::size_t> Panel::controlAt(double x, double y) const {
    for (std::size_t i = 0; i < ports_.controls.size(); ++i)
        if (knob(i).cell.contains(x, y)) return i;
    return std::nullopt;
}

void Panel::press(double x, double y, bool double_click) {
    const auto control = controlAt(x, y);
    if (!control) return;
    const PanelPort& port = ports_.controls[*control];
    // Tested before the switch case, so a double click on a switch sets its default instead of
    // flipping it.
    if (double_click) {
        set(*control, port.default_value);
        return;
    }
    if (port.isSwitch()) {
        // With exactly two scale points the switch moves between their values, otherwise between
        // the port's limits. A value equal to neither goes to the low one.
        const float low = port.scale_points.size() == 2 ? port.scale_points[0].value : port.minimum;
        const float high = port.scale_points.size() == 2 ? port.scale_points[1].value : port.maximum;
        set(*control, values_[*control] == low ? high : low);
        return;
    }
    dragging_ = control;
    drag_y_ = y;
    drag_fraction_ = fractionOf(port, values_[*control]);
}

// The position is summed up in drag_fraction_, not read back from the fitted value, so small
// movements add up even on a port that takes whole numbers. At scale 1, 50 pixels up add 0.25, or
// 0.025 with `fine`. Moving drag_y_ along each time lets `fine` change in mid-drag without a jump.
void Panel::drag(double, double y, bool fine) {
    if (!dragging_) return;
    const double span = kDragSpan * scale_ * (fine ? kFineFactor : 1.0);
    drag_fraction_ = std::clamp(drag_fraction_ + (drag_y_ - y) / span, 0.0, 1.0);
    drag_y_ = y;
    set(*dragging_, valueAt(ports_.controls[*dragging_], drag_fraction_));
}

void Panel::release() { dragging_.reset(); }

void Panel::wheel(double x, double y, int steps, bool fine) {
    const auto control = controlAt(x, y);
    if (!control || steps == 0) return;
    const PanelPort& port = ports_.controls[*control];
    // Whole-number ports move by one per step, because a hundredth of a small range could be
    // fitted back to the same value; `fine` has no effect here. Limits are left to fit() in set().
    if (port.integer || port.toggled) {
        set(*control, values_[*control] + static_cast<float>(steps));
        return;
    }
    const double step = kWheelStep * (fine ? 1.0 / kFineFactor : 1.0);
    set(*control, valueAt(port, fractionOf(port, values_[*control]) + step * steps));
}

// One line of room, so the first text found wins: a stopped instrument before a refusal, then the
// panel's own failures, then the measurement's.
std::string Panel::errorText() const {
    if (!instrument_error_.empty())
        return "The instrument stopped (" + instrument_error_ + "): silent until it is activated again";
    if (!problem_.empty()) return problem_;
    if (!panel_error_.empty()) return panel_error_;
    if (curve_ && !curve_->error.empty()) return curve_->error;
    return "";
}

void Panel::draw(cairo_t* cr) {
    cairo_save(cr);
    colour(cr, kBackground);
    cairo_paint(cr);
    drawHeader(cr);
    for (std::size_t i = 0; i < ports_.controls.size(); ++i) drawKnob(cr, i);
    drawModule(cr, scopeArea(), "Scope", scope_image_, [this](int w, int h) { return modules_.paintScope(w, h); });
    for (std::size_t i = 0; i < waveCount(); ++i) {
        std::string title = "Wave " + std::to_string(i + 1);
        if (wave_ && waveCount() == 2) {
            // The blend: -5 V plays wave 1 alone, +5 V wave 2.
            const PanelPort& port = ports_.controls[*wave_];
            // The two shares add up to 100 %: at 0 V in a range of -5 to 5 V each wave shows 50 %.
            const double share = i == 0 ? 1.0 - fractionOf(port, values_[*wave_]) : fractionOf(port, values_[*wave_]);
            char percent[16];
            std::snprintf(percent, sizeof percent, " %3.0f %%", share * 100.0);
            title += percent;
        }
        drawModule(cr, waveArea(i), title, wave_images_[i],
                   [this, i](int w, int h) { return modules_.paintWave(i, w, h); });
    }
    drawResponse(cr);
    cairo_restore(cr);
}

void Panel::drawHeader(cairo_t* cr) {
    const double s = scale_;
    std::string title = ports_.plugin_name;
    if (!patch_name_.empty()) title += "  \xC2\xB7  " + patch_name_;
    text(cr, 8 * s, 20 * s, title, 14 * s, kText);
    const std::string error = errorText();
    if (!error.empty()) text(cr, width_ - 8 * s, 20 * s, error, 12 * s, kError, 1.0);
}

void Panel::drawKnob(cairo_t* cr, std::size_t control) {
    const PanelPort& port = ports_.controls[control];
    const KnobGeometry g = knob(control);
    const double s = scale_;
    const float value = values_[control];
    text(cr, g.cx, g.cell.y + 14 * s, knobTitle(control), 11 * s, kText, 0.5, g.cell.width - 4 * s);
    cairo_set_line_width(cr, g.line_width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (port.isSwitch()) {
        const bool on = fractionOf(port, value) >= 0.5;
        const Rect body{g.cx - g.radius, g.cy - g.radius * 0.45, 2 * g.radius, g.radius * 0.9};
        colour(cr, on ? kValue : kTrack);
        cairo_rectangle(cr, body.x, body.y, body.width, body.height);
        cairo_fill(cr);
        colour(cr, kText);
        const double knob_x = on ? body.x + body.width - body.height : body.x;
        cairo_rectangle(cr, knob_x + 2 * s, body.y + 2 * s, body.height - 4 * s, body.height - 4 * s);
        cairo_fill(cr);
    } else {
        const double end = kKnobStart + kKnobSweep;
        const double at = kKnobStart + kKnobSweep * fractionOf(port, value);
        colour(cr, kTrack);
        // Drawing text leaves a current point behind; without a new sub-path the arc would be
        // joined to it by a line. The track runs from the value to the end and the value arc from
        // the start, and flat line ends let them meet exactly. Half the range gives 1.5 pi,
        // straight up, as Cairo's y axis points down.
        cairo_new_sub_path(cr);
        cairo_arc(cr, g.cx, g.cy, g.radius, at, end);
        cairo_stroke(cr);
        colour(cr, kValue);
        cairo_new_sub_path(cr);
        cairo_arc(cr, g.cx, g.cy, g.radius, kKnobStart, at);
        cairo_stroke(cr);
        // The pointer, from the centre towards the value.
        colour(cr, kText);
        cairo_set_line_width(cr, std::max(1.0, 2 * s));
        cairo_move_to(cr, g.cx + std::cos(at) * g.radius * 0.2, g.cy + std::sin(at) * g.radius * 0.2);
        cairo_line_to(cr, g.cx + std::cos(at) * g.radius * 0.7, g.cy + std::sin(at) * g.radius * 0.7);
        cairo_stroke(cr);
    }
    text(cr, g.cx, g.cy + g.radius + 16 * s, port.text(value), 11 * s, kDim, 0.5);
}

// `cache` refers to the panel's own slot, so the surface `paint` returns is kept there and later
// destroyed by dropCaches() or when new data arrives. If painting throws, the slot stays null, the
// error text is stored and the next draw tries again.
void Panel::drawModule(cairo_t* cr, const Rect& area, const std::string& title, cairo_surface_t*& cache,
                       const ModulePainter& paint) {
    const double s = scale_;
    colour(cr, kFrame);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_fill(cr);
    text(cr, area.x + 4 * s, area.y + 13 * s, title, 11 * s, kDim);
    // Whole-pixel positions keep the image from being blurred by resampling. The height is counted
    // from the rounded y so that the image ends inside the frame.
    const int x = static_cast<int>(std::lround(area.x));
    const int y = static_cast<int>(std::lround(area.y + 18 * s));
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.y + area.height) - y;
    if (cache == nullptr) {
        try {
            cache = paint(width, height);
        } catch (const std::exception& error) {
            panel_error_ = error.what();
        }
    }
    if (cache == nullptr) return;
    cairo_set_source_surface(cr, cache, x, y);
    cairo_paint(cr);
}

void Panel::drawResponse(cairo_t* cr) {
    const Rect area = responseArea();
    const double s = scale_;
    colour(cr, kFrame);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_fill(cr);
    if (!cutoff_) {
        text(cr, area.x + 4 * s, area.y + 13 * s, "Filter: none", 11 * s, kDim);
        return;
    }
    // Title and cutoff line follow the present value at once, while the curve below is the last
    // one idle() collected and may lag behind during a drag.
    const float volts = cutoffVolts();
    char title[96];
    std::snprintf(title, sizeof title, "Filter %s  %.0f Hz",
                  mode_ ? ports_.controls[*mode_].text(values_[*mode_]).c_str() : "", cutoffHz(volts));
    text(cr, area.x + 4 * s, area.y + 13 * s, title, 11 * s, kDim);
    // 0 dB and the cutoff.
    cairo_set_line_width(cr, std::max(1.0, s));
    colour(cr, kTrack);
    cairo_move_to(cr, area.x, responseY(0.0));
    cairo_line_to(cr, area.x + area.width, responseY(0.0));
    cairo_move_to(cr, responseX(cutoffHz(volts)), area.y + 18 * s);
    cairo_line_to(cr, responseX(cutoffHz(volts)), area.y + area.height);
    cairo_stroke(cr);
    if (!curve_ || curve_->points.empty()) return;
    colour(cr, kCurve);
    cairo_set_line_width(cr, std::max(1.5, 2 * s));
    bool first = true;
    for (const host::ResponsePoint& point : curve_->points) {
        const double x = responseX(point.frequency_hz);
        const double y = responseY(point.gain_db);
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_stroke(cr);
}

}  // namespace vorlane::lv2::ui
