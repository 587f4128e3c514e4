// `vorlane response`: a module's magnitude response measured with sine tones through the host,
// written as CSV and as a plot (host/response/).
#include <iostream>
#include <memory>

#include "host/cli/commands.h"
#include "host/response/response.h"
#include "host/text/host_error.h"

namespace vorlane::host::cli {

namespace {

// Filled by the option parser, then merged with a plan file in run(). pins[i] belongs with
// labels[i]. The embedded plan starts with the defaults shown in the help text and takes the
// values typed on the command line.
struct ResponseOptions {
    std::string module;
    std::string plan_file;
    std::vector<std::string> pins;    // one "name=value,name=value" per curve
    std::vector<std::string> labels;  // one per curve (default: its pins)
    std::string csv;
    std::string png;
    ResponsePlan plan;
};

// "Mode=LP18,Cutoff=0.5" → pins (a pin name may hold spaces, not commas).
ResponseCurve parseCurve(const std::string& pins, const std::string& label) {
    ResponseCurve curve{label.empty() ? pins : label, {}};
    std::size_t start = 0;
    // The test is <= so that an empty last item is still looked at: "A=1," gives "A=1", then start
    // 4 equals the size, the item is empty and the error below is thrown. An empty text fails the
    // same way. "A=1,B=2" (size 7) gives items at 0 and 4, then start becomes 8 and the loop ends.
    while (start <= pins.size()) {
        const std::size_t end = std::min(pins.find(',', start), pins.size());
        const std::string item = pins.substr(start, end - start);
        // The last equals sign splits the item, so a name may contain one but a value may not:
        // "a=b=1" is pin "a=b" with value "1". An empty name is refused, while "A=" passes with an
        // empty value.
        const std::size_t equals = item.rfind('=');
        if (equals == std::string::npos || equals == 0)
            throw HostError("--pins \"" + pins + "\": write name=value, separated by commas");
        curve.pins.emplace_back(item.substr(0, equals), item.substr(equals + 1));
        start = end + 1;
    }
    return curve;
}

// Merges plan file and options into one plan, checks it, measures once and hands the same curves
// to each output asked for.
void run(ResponseOptions& o, CLI::App& command, const std::string& plugin_folder) {
    // With a plan file, the option fields still hold defaults for whatever was not typed. Copying
    // them unconditionally would overwrite the file's settings, so each is copied only if its
    // option was counted. A new setting needs its own line here.
    ResponsePlan plan = o.plan_file.empty() ? o.plan : readResponsePlan(o.plan_file);
    // Options given on the command line win over the plan file.
    auto given = [&](const char* name) { return command.count(name) > 0; };
    if (!o.module.empty()) plan.module = o.module;
    if (given("--level")) plan.level = o.plan.level;
    if (given("--rate")) plan.sample_rate = o.plan.sample_rate;
    if (given("--from")) plan.from_hz = o.plan.from_hz;
    if (given("--to")) plan.to_hz = o.plan.to_hz;
    if (given("--points")) plan.points = o.plan.points;
    if (given("--settle")) plan.settle_seconds = o.plan.settle_seconds;
    if (given("--measure")) plan.measure_seconds = o.plan.measure_seconds;
    if (given("--input")) plan.input = o.plan.input;
    if (given("--output")) plan.output = o.plan.output;
    if (given("--title")) plan.title = o.plan.title;
    // Curves from --pins form one more panel after those of the plan file; they replace none. This
    // must follow the --title line, because the panel takes the final title.
    if (!o.pins.empty()) {
        ResponsePanel panel{plan.title, {}};
        // Labels are matched by position. A curve beyond the last label gets an empty one, which
        // parseCurve replaces with the pins text.
        for (std::size_t i = 0; i < o.pins.size(); ++i)
            panel.curves.push_back(parseCurve(o.pins[i], i < o.labels.size() ? o.labels[i] : ""));
        plan.panels.push_back(std::move(panel));
    }
    // Checked only after the merge, since either the file or the command line may supply the
    // module and the curves.
    if (plan.module.empty()) throw HostError("name a module (or give a plan file that does)");
    if (plan.panels.empty()) throw HostError("no curve to measure: give --pins or a plan file");

    const std::vector<MeasuredCurve> curves = measureResponse(plan, plugin_folder, printWarning);
    if (!o.csv.empty()) {
        writeResponseCsv(o.csv, plan, curves);
        std::cout << "wrote " << o.csv << "\n";
    }
    if (!o.png.empty()) {
        drawResponsePlot(o.png, plan, curves);
        std::cout << "wrote " << o.png << "\n";
    }
    // With no file named, the points go to standard output instead.
    if (o.csv.empty() && o.png.empty())
        for (const MeasuredCurve& curve : curves) {
            std::cout << curve.label << "\n";
            for (const ResponsePoint& p : curve.points)
                std::cout << "  " << p.frequency_hz << " Hz  " << p.gain_db << " dB\n";
        }
}

}  // namespace

Subcommand addResponseCommand(CLI::App& app, const CommonOptions& common) {
    // The parser keeps references to these fields and writes to them after this function has
    // returned. The returned callback shares ownership, which keeps them alive until the command
    // runs.
    auto options = std::make_shared<ResponseOptions>();
    CLI::App* command =
        app.add_subcommand("response", "measure a module's magnitude response with sine tones; CSV and PNG plot");
    ResponsePlan& plan = options->plan;
    command->add_option("MODULE", options->module, "module name or plug-in file");
    command->add_option("--plan", options->plan_file, "JSON plan: module, settings, panels of curves");
    command->add_option("--pins", options->pins, "one curve: name=value,... (repeat for more curves)");
    command->add_option("--label", options->labels, "legend label of each --pins curve, in order");
    // capture_default_str() copies the field's present value into the help text, so the plan must
    // hold its defaults before the options are added.
    command->add_option("--level", plan.level, "peak of the input sine (sample value)")->capture_default_str();
    command->add_option("--rate", plan.sample_rate, "sample rate (Hz)")->capture_default_str();
    command->add_option("--from", plan.from_hz, "lowest frequency (Hz)")->capture_default_str();
    command->add_option("--to", plan.to_hz, "highest frequency (Hz)")->capture_default_str();
    command->add_option("--points", plan.points, "log-spaced frequencies")->capture_default_str();
    command->add_option("--settle", plan.settle_seconds, "settling time before measuring (s)")->capture_default_str();
    command->add_option("--measure", plan.measure_seconds, "measured span (s)")->capture_default_str();
    command->add_option("--input", plan.input, "input pin the sine drives")->capture_default_str();
    command->add_option("--output", plan.output, "output pin measured")->capture_default_str();
    command->add_option("--title", plan.title, "plot title");
    command->add_option("--csv", options->csv, "CSV file to write");
    command->add_option("--png", options->png, "PNG plot to write");
    // common is captured by reference and read when the command runs, so a --plugin-dir parsed
    // later is seen. It must outlive the returned Subcommand.
    return {command, [options, command, &common] { run(*options, *command, common.plugin_folder); }};
}

}  // namespace vorlane::host::cli
