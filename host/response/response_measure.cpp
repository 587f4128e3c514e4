// Measuring a response: one host per curve, one sine source and one module instance per
// frequency, all running side by side.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>

#include <nlohmann/json.hpp>

#include "host/api/host.h"
#include "host/patch/patch_values.h"
#include "host/pins/value_fit.h"
#include "host/response/response.h"
#include "host/response/response_settle.h"
#include "host/text/nearest_names.h"

namespace vorlane::host {

namespace {

// A pin value from its text, read as a patch reads it: a number as a number (a sample value on an
// audio pin), any other text as a patch's text ("6 V", an enumeration entry's name "LP18").
PinValue curveValue(const PinInfo& pin, const std::string& text, const std::string& curve,
                    const std::function<void(const std::string&)>& warn) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The number must use up the whole text: "0.5" does, while "6 V" stops after the 6 and stays
    // text for the patch reader to interpret. On a pin of text form even "12" stays text.
    const bool is_number =
        !text.empty() && end == text.c_str() + text.size() && valueForm(pin.kind) != ValueForm::kText;
    const nlohmann::json value = is_number ? nlohmann::json(number) : nlohmann::json(text);
    return pinValueFromJson(value, pin, "curve \"" + curve + "\": pin \"" + pin.name + "\"",
                            std::filesystem::current_path(), warn);
}

const PinInfo& curvePin(const ModuleInfo& module, const std::string& name, const std::string& curve) {
    // Returns a reference into the module's own pin list, so the ModuleInfo must outlive its use.
    // An output of that name counts as not found.
    if (const PinInfo* pin = module.findPin(name); pin != nullptr && pin->direction == Direction::kIn) return *pin;
    std::vector<std::string> inputs;
    // Only inputs are offered as suggestions, since an output could not be set anyway.
    for (const PinInfo& pin : module.pins)
        if (pin.direction == Direction::kIn) inputs.push_back(pin.name);
    throw HostError("curve \"" + curve + "\": module \"" + module.name + "\" has no input \"" + name + "\"" +
                    didYouMean(name, inputs));
}

// "m" + std::to_string(i) trips a false -Wrestrict of GCC 12 at -O3; append instead.
std::string numbered(const char* prefix, std::size_t i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

double rms(const float* samples, std::size_t count) {
    // Summed in double so that long windows of float samples lose little precision. An empty
    // window gives 0 instead of a division by zero.
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

MeasuredCurve measureCurve(const ResponsePlan& plan, const std::string& panel, const ResponseCurve& curve,
                           const std::vector<double>& frequencies, const std::filesystem::path& plugin_folder,
                           const std::function<void(const std::string&)>& warn) {
    HostOptions options;
    // An empty folder leaves the option at its default.
    if (!plugin_folder.empty()) options.plugin_folder = plugin_folder;
    options.sample_rate = plan.sample_rate;
    // A new host for each curve, so no filter state or setting carries over from the one before.
    Host host(options);
    // Seconds become samples: 0.5 s and 0.25 s at 48000 Hz give 24000 and 12000, so the run is
    // 36000 samples long.
    const auto settle = static_cast<int64_t>(std::llround(plan.settle_seconds * plan.sample_rate));
    const auto measure = static_cast<int64_t>(std::llround(plan.measure_seconds * plan.sample_rate));
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const std::string source = numbered("sine", i);
        const std::string module = numbered("m", i);
        host.add(source, "signal");
        host.set(source + ".Frequency", frequencies[i]);
        host.set(source + ".Level", plan.level);
        Instance& instance = host.add(module, plan.module);
        // All frequencies get the same pin values, so only the first instance passes warnings on;
        // otherwise a plan of 49 points would repeat each one 49 times.
        for (const auto& [name, text] : curve.pins)
            host.set(module + "." + name, curveValue(curvePin(instance.info(), name, curve.label), text, curve.label,
                                                     i == 0 ? warn : std::function<void(const std::string&)>{}));
        host.connect(source + ".Out", module + "." + plan.input);
        host.record(module + "." + plan.output);
    }
    // One run serves all frequencies at once, so sources, wires and recordings must all be in
    // place before it.
    host.run(settle + measure);

    MeasuredCurve measured{panel, curve.label, {}};
    // The RMS of a sine is its peak divided by √2: a level of 0.5 gives about 0.354. It is
    // computed rather than recorded, so it assumes a clean sine at the stated level.
    const double input_rms = plan.level / std::sqrt(2.0);
    SettleCount unsettled;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const std::vector<float>& out = host.recorded(numbered("m", i) + "." + plan.output);
        // A whole number of periods at the end of the run (at least one, at most the measured span).
        const double period = plan.sample_rate / frequencies[i];
        // A partial period would shift the RMS, so the window is cut to whole ones. At 30 Hz and
        // 48000 Hz a period is 1600 samples; 12000 hold 7.5 of them, so 7 are used, 11200 samples.
        // If not even one fits, the window reaches back into the settling time, limited by the
        // recording's length.
        const double periods = std::max(1.0, std::floor(static_cast<double>(measure) / period));
        const auto window = std::min<std::size_t>(static_cast<std::size_t>(std::llround(periods * period)), out.size());
        // Taken from the end of the recording, where the output has had the longest time to
        // settle. The window never exceeds the recording, so the pointer stays inside it.
        const double level = rms(out.data() + (out.size() - window), window);
        // The frequency is passed in cycles per sample, so 1000 Hz at 48000 Hz is about 0.0208.
        unsettled.add(out, window, frequencies[i] / plan.sample_rate);
        // The logarithm of 0 is not finite, so exact silence takes the floor directly, and the max
        // below lifts tiny levels to the same floor. Half the input's RMS reads as about -6.02 dB.
        const double db = level > 0.0 ? 20.0 * std::log10(level / input_rms) : kResponseFloorDb;
        measured.points.push_back({frequencies[i], std::max(db, kResponseFloorDb)});
    }
    // Reported once per curve, after all its frequencies have been counted.
    if (warn) unsettled.report(curve.label, frequencies.size(), warn);
    return measured;
}

std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) {
        // The text is parsed again in curveValue. Nine significant digits are enough to bring a
        // float value back unchanged.
        std::ostringstream text;
        text << std::setprecision(9) << value.get<double>();
        return text.str();
    }
    // Booleans, null, arrays and objects end up here.
    throw HostError("pin values are numbers or entry names, not " + value.dump());
}

}  // namespace

std::vector<double> logFrequencies(double from_hz, double to_hz, int points) {
    // Written as negated comparisons so that a NaN limit fails as well. Two points are the minimum
    // because the spacing divides by points - 1.
    if (!(from_hz > 0.0) || !(to_hz > from_hz) || points < 2)
        throw HostError("frequencies: need 0 < from < to and at least 2 points");
    std::vector<double> frequencies;
    const double ratio = std::log(to_hz / from_hz);
    // From 20 to 20000 Hz with 49 points there are 48 equal steps, 16 per decade; i = 24 lies
    // halfway, at 20·√1000, about 632 Hz.
    for (int i = 0; i < points; ++i)
        frequencies.push_back(from_hz * std::exp(ratio * static_cast<double>(i) / static_cast<double>(points - 1)));
    return frequencies;
}

ResponsePlan readResponsePlan(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw HostError("cannot read response plan \"" + file.string() + "\"");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(in);
        ResponsePlan plan;
        // at() makes a key mandatory and throws when it is missing; value() keeps the default
        // already in the plan.
        plan.module = document.at("module").get<std::string>();
        plan.title = document.value("title", plan.title);
        plan.input = document.value("input", plan.input);
        plan.output = document.value("output", plan.output);
        plan.sample_rate = document.value("sample_rate", plan.sample_rate);
        plan.level = document.value("level", plan.level);
        plan.from_hz = document.value("from", plan.from_hz);
        plan.to_hz = document.value("to", plan.to_hz);
        plan.points = document.value("points", plan.points);
        plan.settle_seconds = document.value("settle", plan.settle_seconds);
        plan.measure_seconds = document.value("measure", plan.measure_seconds);
        for (const auto& panel : document.at("panels")) {
            ResponsePanel p{panel.value("title", ""), {}};
            for (const auto& curve : panel.at("curves")) {
                ResponseCurve c{curve.at("label").get<std::string>(), {}};
                // The JSON object holds its keys sorted, so pins are set in name order and not in
                // the order the file lists them.
                for (const auto& [name, value] : curve.at("pins").items()) c.pins.emplace_back(name, textOf(value));
                p.curves.push_back(std::move(c));
            }
            plan.panels.push_back(std::move(p));
        }
        return plan;
    } catch (const nlohmann::json::exception& problem) {
        // Syntax errors, missing keys and wrong types all arrive here and leave as a HostError
        // that names the file.
        throw HostError("response plan \"" + file.string() + "\": " + problem.what());
    }
}

std::vector<MeasuredCurve> measureResponse(const ResponsePlan& plan, const std::filesystem::path& plugin_folder,
                                           const std::function<void(const std::string&)>& warn) {
    // The level is a divisor in the gain, so 0 cannot be measured. The negated form turns away NaN
    // too.
    if (!(plan.level > 0.0)) throw HostError("the input level must be above 0");
    if (!(plan.settle_seconds >= 0.0) || !(plan.measure_seconds > 0.0))
        throw HostError("settling time must be 0 or more and measuring time above 0");
    const std::vector<double> frequencies = logFrequencies(plan.from_hz, plan.to_hz, plan.points);
    // The list rises, so its last entry is the highest. A sine at or above half the sample rate
    // cannot be represented in the samples.
    if (frequencies.back() >= plan.sample_rate / 2.0)
        throw HostError("the highest frequency must lie below half the sample rate");
    std::vector<MeasuredCurve> curves;
    // Curves are measured one after another and keep the plan's order, panel by panel.
    for (const ResponsePanel& panel : plan.panels)
        for (const ResponseCurve& curve : panel.curves)
            curves.push_back(measureCurve(plan, panel.title, curve, frequencies, plugin_folder, warn));
    return curves;
}

void writeResponseCsv(const std::filesystem::path& file, const ResponsePlan& plan,
                      const std::vector<MeasuredCurve>& curves) {
    std::ofstream out(file);
    if (!out) throw HostError("cannot write \"" + file.string() + "\"");
    // Titles and labels may hold commas or quotes. Each field is wrapped in quotes and inner ones
    // are doubled, so 12" pipe becomes "12"" pipe".
    auto quoted = [](const std::string& text) {
        std::string q = "\"";
        for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    out << "panel,curve,input_peak,frequency_hz,gain_db\n";
    for (const MeasuredCurve& curve : curves)
        for (const ResponsePoint& point : curve.points)
            out << quoted(curve.panel) << "," << quoted(curve.label) << "," << plan.level << "," << std::fixed
                << std::setprecision(3) << point.frequency_hz << "," << std::setprecision(4) << point.gain_db
                << std::defaultfloat << "\n";
    if (!out) throw HostError("cannot write \"" + file.string() + "\"");
}

}  // namespace vorlane::host
