#pragma once
// `vorlane response`: a module's magnitude response measured through the host, as a user would
// hear it. For every curve (a set of pin values) and every frequency of a log-spaced list, a sine
// of the stated peak level drives the module's input; after a settling time the output's RMS
// over a whole number of periods, against the input's, is the level in dB. Results go to a CSV
// file and a PNG plot (log-frequency axis, dB, one curve per setting, a legend per panel).
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::host {

// One setting: pin name → value ("0.5", or an enumeration entry's name such as "LP18").
struct ResponseCurve {
    std::string label;
    std::vector<std::pair<std::string, std::string>> pins;
};

struct ResponsePanel {
    std::string title;
    std::vector<ResponseCurve> curves;
};

struct ResponsePlan {
    std::string module;
    std::string title;
    std::string input = "In";
    std::string output = "Out";
    double sample_rate = 48000.0;
    double level = 0.5;  // peak of the input sine, as a sample value
    double from_hz = 20.0;
    double to_hz = 20000.0;
    int points = 49;
    double settle_seconds = 0.5;
    double measure_seconds = 0.25;
    std::vector<ResponsePanel> panels;
};

// The lowest level written: silence reads as this many dB.
inline constexpr double kResponseFloorDb = -200.0;

struct ResponsePoint {
    double frequency_hz;
    double gain_db;
};

struct MeasuredCurve {
    std::string panel;
    std::string label;
    std::vector<ResponsePoint> points;
};

// `points` frequencies from `from` to `to`, evenly spaced on a log scale.
std::vector<double> logFrequencies(double from_hz, double to_hz, int points);

// Reads a plan (JSON: module, sample_rate, level, from, to, points, settle, measure, input,
// output, title, panels: [{title, curves: [{label, pins: {name: value}}]}]). Throws HostError.
ResponsePlan readResponsePlan(const std::filesystem::path& file);

// Measures every curve of the plan with the plug-ins of `plugin_folder` (empty: the build's).
// Pin values are read as a patch reads them ("6 V", "LP18"). Throws HostError naming the pin,
// value or module at fault. `warn` (optional) hears about values that look like mistakes and
// about curves whose output does not settle to the input's tone (a module that oscillates by
// itself, or a level still changing when the measurement starts): their levels are no response.
std::vector<MeasuredCurve> measureResponse(const ResponsePlan& plan, const std::filesystem::path& plugin_folder,
                                           const std::function<void(const std::string&)>& warn = {});

void writeResponseCsv(const std::filesystem::path& file, const ResponsePlan& plan,
                      const std::vector<MeasuredCurve>& curves);
void drawResponsePlot(const std::filesystem::path& file, const ResponsePlan& plan,
                      const std::vector<MeasuredCurve>& curves);

}  // namespace vorlane::host
