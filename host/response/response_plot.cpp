// The response plot: one panel per group of curves, a log-frequency axis, dB, a legend per panel,
// drawn with Cairo into a PNG file.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>

#include "host/response/response.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

// Every panel has this fixed size, so the image grows with the number of panels. With the margins
// below, the plot area is 626 by 356 pixels.
constexpr int kPanelWidth = 700;
constexpr int kPanelHeight = 430;
constexpr int kHeaderHeight = 56;
constexpr double kLeft = 58, kRight = 16, kTop = 34, kBottom = 40;  // plot area inside a panel

// Components run from 0 to 1, as Cairo's colour calls take them.
struct Rgb {
    double r, g, b;
};
constexpr std::array<Rgb, 8> kPalette{{{0.12, 0.47, 0.71},
                                       {0.89, 0.10, 0.11},
                                       {0.17, 0.63, 0.17},
                                       {0.58, 0.40, 0.74},
                                       {1.00, 0.50, 0.05},
                                       {0.55, 0.34, 0.29},
                                       {0.89, 0.47, 0.76},
                                       {0.09, 0.75, 0.81}}};

// Uses the stream's default number format, which drops trailing zeros: 50 gives "50" and 2000
// gives "2k".
std::string frequencyLabel(double hz) {
    std::ostringstream text;
    if (hz >= 1000.0)
        text << hz / 1000.0 << "k";
    else
        text << hz;
    return text.str();
}

// Draws with its baseline at y, in the source colour and font face the caller has already set on
// the context. The advance width times `align` is taken off x: 0 starts the text at x, 0.5 centres
// it and 1 ends it there, so a label 40 wide with 0.5 starts 20 to the left.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, double align = 0.0) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_advance * align, y);
    cairo_show_text(cr, s.c_str());
}

// One panel with its curves, its top-left corner at (x0, y0).
void drawPanel(cairo_t* cr, double x0, double y0, const ResponsePlan& plan, const std::string& title,
               const std::vector<const MeasuredCurve*>& curves) {
    double highest = -1e9, lowest = 1e9;
    for (const MeasuredCurve* curve : curves)
        for (const ResponsePoint& p : curve->points) {
            highest = std::max(highest, p.gain_db);
            lowest = std::min(lowest, p.gain_db);
        }
    // The scale ends on multiples of 10 dB. The top is at least +10, so a peak of 3.2 gives 10 and
    // a peak of 12 gives 20. A lowest gain of -47 gives a bottom of -50, but the bottom stays
    // within 90 dB of the top: with a top of 10, a gain of -130 gives -80.
    const double top_db = std::max(10.0, std::ceil(highest / 10.0) * 10.0);
    const double bottom_db = std::max(top_db - 90.0, std::floor(lowest / 10.0) * 10.0);
    const double left = x0 + kLeft, right = x0 + kPanelWidth - kRight;
    const double top = y0 + kTop, bottom = y0 + kPanelHeight - kBottom;
    const double log_from = std::log10(plan.from_hz), log_span = std::log10(plan.to_hz) - log_from;
    // Equal frequency ratios take equal widths. For a sweep from 20 Hz to 20 kHz the span is 3
    // decades, so 200 Hz lies a third of the way across, about 209 pixels right of `left`.
    auto x_at = [&](double hz) { return left + (std::log10(hz) - log_from) / log_span * (right - left); };
    // Surface y grows downwards, hence top_db minus db: with a scale from 10 to -80, 0 dB lies
    // 10/90 of the height below `top`.
    auto y_at = [&](double db) { return top + (top_db - db) / (top_db - bottom_db) * (bottom - top); };

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, x0 + kLeft, y0 + 22, title, 15);

    // Grid: decades 1, 2, 5 and every 10 dB.
    cairo_set_line_width(cr, 1.0);
    // Starts at the power of ten at or below the sweep's start: from 20 Hz it starts at 10, whose
    // first step is then skipped as outside the sweep.
    for (double decade = std::pow(10.0, std::floor(log_from)); decade <= plan.to_hz; decade *= 10.0)
        for (double step : {1.0, 2.0, 5.0}) {
            const double hz = decade * step;
            // The 0.1 % tolerance keeps a grid line at either end of the sweep when rounding puts
            // it slightly outside.
            if (hz < plan.from_hz * 0.999 || hz > plan.to_hz * 1.001) continue;
            // Cairo's whole coordinates lie between pixels. The added half puts a line of width 1
            // on one pixel column instead of blurring it over two.
            const double x = std::round(x_at(hz)) + 0.5;
            cairo_set_source_rgb(cr, step == 1.0 ? 0.75 : 0.88, step == 1.0 ? 0.75 : 0.88, step == 1.0 ? 0.75 : 0.88);
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x, bottom);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            text(cr, x, bottom + 16, frequencyLabel(hz), 11, 0.5);
        }
    // Both ends are multiples of 10, so the steps hit 0 dB exactly and the comparison with 0.0
    // that darkens its line works.
    for (double db = bottom_db; db <= top_db + 1e-9; db += 10.0) {
        const double y = std::round(y_at(db)) + 0.5;
        cairo_set_source_rgb(cr, db == 0.0 ? 0.55 : 0.85, db == 0.0 ? 0.55 : 0.85, db == 0.0 ? 0.55 : 0.85);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        std::ostringstream label;
        label << db;
        text(cr, left - 6, y + 4, label.str(), 11, 1.0);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    text(cr, (left + right) / 2, bottom + 32, "frequency (Hz)", 11, 0.5);
    cairo_save(cr);
    cairo_move_to(cr, x0 + 16, (top + bottom) / 2);
    cairo_rotate(cr, -M_PI / 2);
    text(cr, 0, 0, "dB", 11);
    cairo_restore(cr);
    cairo_rectangle(cr, left + 0.5, top + 0.5, right - left, bottom - top);
    cairo_stroke(cr);

    // Curves, clipped to the plot area.
    cairo_save(cr);
    // The clip must stay inside this save and restore pair, or it would also cut the titles and
    // axis labels of panels drawn later.
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.8);
    for (std::size_t c = 0; c < curves.size(); ++c) {
        // Colours repeat from the ninth curve on. The legend picks them by the same index, so the
        // two loops must keep the same order.
        const Rgb colour = kPalette[c % kPalette.size()];
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        bool first = true;
        for (const ResponsePoint& p : curves[c]->points) {
            // An output of zero can have a gain of minus infinity, which has no coordinate.
            // Holding it 20 dB below the scale keeps the path finite, and the clip makes the line
            // leave through the bottom edge.
            const double y = y_at(std::max(p.gain_db, bottom_db - 20.0));
            if (first)
                cairo_move_to(cr, x_at(p.frequency_hz), y);
            else
                cairo_line_to(cr, x_at(p.frequency_hz), y);
            first = false;
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // Legend in the lower-left corner of the plot area.
    const double row = 15, legend_height = row * static_cast<double>(curves.size()) + 8;
    double legend_width = 0;
    // Extents depend on the current font size, so this must match the size 11 the labels are drawn
    // with below.
    cairo_set_font_size(cr, 11);
    for (const MeasuredCurve* curve : curves) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, curve->label.c_str(), &extents);
        legend_width = std::max(legend_width, extents.x_advance);
    }
    // The label starts 34 from the box's left edge, after the colour sample, which leaves 6 on the
    // right of the longest one.
    legend_width += 40;
    const double lx = left + 8, ly = bottom - 8 - legend_height;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_rectangle(cr, lx, ly, legend_width, legend_height);
    // Keeps the rectangle as the current path so that the stroke below can outline it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const Rgb colour = kPalette[c % kPalette.size()];
        // The middle of row c; the box height includes 4 pixels above the first row and 4 below
        // the last.
        const double y = ly + 4 + row * (static_cast<double>(c) + 0.5);
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, lx + 6, y);
        cairo_line_to(cr, lx + 28, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, lx + 34, y + 4, curves[c]->label, 11);
    }
}

}  // namespace

// Groups the curves by panel name, sizes the image to fit, draws the header and then each panel,
// and writes the PNG last. Throws HostError when there are no curves or the file cannot be
// written.
void drawResponsePlot(const std::filesystem::path& file, const ResponsePlan& plan,
                      const std::vector<MeasuredCurve>& curves) {
    // Panels in the order the curves name them.
    std::vector<std::string> panels;
    for (const MeasuredCurve& curve : curves)
        if (std::find(panels.begin(), panels.end(), curve.panel) == panels.end()) panels.push_back(curve.panel);
    if (panels.empty()) throw HostError("nothing to plot");
    const int columns = panels.size() > 1 ? 2 : 1;
    // Rounds up: 3 panels in 2 columns take 2 rows, giving an image of 1400 by 916 pixels with one
    // cell left blank.
    const int rows = (static_cast<int>(panels.size()) + columns - 1) / columns;
    const int width = columns * kPanelWidth, height = kHeaderHeight + rows * kPanelHeight;

    // Cairo returns an error surface rather than null when creation fails, so such a failure
    // surfaces at the write below.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), &cairo_destroy);
    cairo_t* cr = context.get();
    // A new RGB24 surface starts out black, so the background has to be painted first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0, 0, 0);
    text(cr, 16, 26, plan.title.empty() ? plan.module + ": magnitude response" : plan.title, 18);
    std::ostringstream subtitle;
    subtitle << "\"" << plan.module << "\", sine of peak " << plan.level << " on \"" << plan.input << "\", \""
             << plan.output << "\" RMS after " << plan.settle_seconds << " s, " << plan.sample_rate << " Hz";
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    text(cr, 16, 46, subtitle.str(), 12);

    for (std::size_t p = 0; p < panels.size(); ++p) {
        // These pointers refer to elements of the caller's vector, which stays unchanged while the
        // panel is drawn.
        std::vector<const MeasuredCurve*> members;
        for (const MeasuredCurve& curve : curves)
            if (curve.panel == panels[p]) members.push_back(&curve);
        // Panels fill row by row. The integer division must come before the multiplication: with 2
        // columns, p = 3 gives x0 = 700 and y0 = 56 + 430 = 486.
        const double x0 = static_cast<double>(static_cast<int>(p) % columns * kPanelWidth);
        const double y0 = kHeaderHeight + static_cast<double>(static_cast<int>(p) / columns * kPanelHeight);
        drawPanel(cr, x0, y0, plan, panels[p], members);
    }
    if (cairo_surface_write_to_png(surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot write \"" + file.string() + "\"");
}

}  // namespace vorlane::host
