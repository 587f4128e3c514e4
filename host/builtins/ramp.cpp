// "ramp": a control signal on "Out" drawn through breakpoints, for sweeps that would otherwise
// take an event every few milliseconds. "Points" lists "TIME VALUE" pairs, comma-separated, in
// time order (seconds from the start; sample values, or volts as "3.5 V"); "Curve" joins them
// with straight lines ("linear") or at a constant ratio a second ("exponential", for levels
// that should move by equal ratios; both ends of such a segment on one side of 0). Before the
// first point the ramp holds its first value, after the last its last; two points at one time
// jump.
//
// "Step" 0 (the default) gives a new value every sample, in double precision and rounded to
// single at the end. A step above 0 takes the ramp's value at every multiple k x Step seconds
// and holds it from the sample round(k x Step x rate) on, exactly where an event at that time
// would land, so a patch written with an event every 10 ms plays the same with "Step": 0.01.
// A step shorter than one sample is taken as 0.
//
// "Out" streams while it moves and announces one change when it holds (before the first point,
// after the last, on a flat segment, at each step), so that modules downstream may rest.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host/builtins/registry.h"
#include "host/pins/pin_defaults.h"
#include "host/pins/pin_row.h"
#include "host/text/host_error.h"
#include "host/text/nearest_names.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

namespace {

// The breakpoints of a "ramp": a text such as "0 0.35, 2.125 0.95, 4.25 0.35" (time in seconds
// from the start of the render, then the value; a value may be written in volts, "3.5 V"),
// read into a fixed table so that a new text arriving by event is read without allocating, and
// the value of the ramp at a time. Before the first point the ramp holds its first value, after
// the last its last; two points at one time make a jump.
enum class RampCurve { kLinear, kExponential };

struct RampPoint {
    double time = 0.0;
    double value = 0.0;
};

// What is wrong with a text, without allocating; `describeRampProblem` words it.
struct RampProblem {
    enum class Kind { kNone, kEmpty, kSyntax, kNegativeTime, kUnsorted, kTooMany, kThroughZero };
    Kind kind = Kind::kNone;
    std::size_t point = 0;  // the 0-based point concerned (the second of a pair)
    RampPoint before, at;   // for unsorted times and exponential segments: the pair
    explicit operator bool() const { return kind != Kind::kNone; }
};

class RampPoints {
public:
    static constexpr std::size_t kMaxPoints = 1024;

    // Reads `text`; on a problem the table keeps what it held before.
    RampProblem read(std::string_view text, RampCurve curve);
    // The value at `time` seconds; `cursor` is the segment found last (kept by the caller so
    // that a ramp read forward costs one comparison a sample). `moving`, when given, tells
    // whether the ramp changes there: inside a segment between two different values.
    double valueAt(double time, std::size_t& cursor, bool* moving = nullptr) const;
    std::size_t size() const { return count_; }
    const RampPoint& operator[](std::size_t i) const { return points_[i]; }

private:
    std::array<RampPoint, kMaxPoints> points_{};
    std::size_t count_ = 1;  // one point at 0 s, value 0
    RampCurve curve_ = RampCurve::kLinear;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads one finite number at the front of `text` and moves past it.
bool takeNumber(std::string_view& text, double& number) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(number)) return false;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return true;
}

// One point, "TIME VALUE" or "TIME VALUE V" (volts, 0.1 a volt), and the comma after it if
// there is one (`more`: another point must follow).
bool takePoint(std::string_view& text, RampPoint& point, bool& more) {
    more = false;
    if (!takeNumber(text, point.time) || !takeNumber(text, point.value)) return false;
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    if (!text.empty() && (text.front() == 'V' || text.front() == 'v')) {
        point.value /= 10.0;
        text.remove_prefix(1);
        while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    }
    if (text.empty()) return true;
    if (text.front() != ',') return false;
    text.remove_prefix(1);
    more = true;
    return true;
}

bool onOneSideOfZero(double a, double b) { return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0); }

std::string pointText(const RampPoint& point) {
    return readableNumber(point.value) + " at " + readableNumber(point.time) + " s";
}

RampProblem RampPoints::read(std::string_view text, RampCurve curve) {
    // Checked whole first, so that a bad text leaves the table as it was.
    RampProblem problem;
    std::string_view rest = text;
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    const auto problem_of = [&problem](RampProblem::Kind kind) {
        problem.kind = kind;
        return problem;
    };
    if (rest.empty()) return problem_of(RampProblem::Kind::kEmpty);
    RampPoint previous;
    bool more = true;
    for (std::size_t n = 0; more; ++n) {
        RampPoint point;
        problem.point = n;
        if (!takePoint(rest, point, more)) return problem_of(RampProblem::Kind::kSyntax);
        if (n >= kMaxPoints) return problem_of(RampProblem::Kind::kTooMany);
        problem.before = previous;
        problem.at = point;
        if (point.time < 0.0) return problem_of(RampProblem::Kind::kNegativeTime);
        if (n > 0 && point.time < previous.time) return problem_of(RampProblem::Kind::kUnsorted);
        if (n > 0 && curve == RampCurve::kExponential && point.time > previous.time &&
            !onOneSideOfZero(previous.value, point.value))
            return problem_of(RampProblem::Kind::kThroughZero);
        previous = point;
    }
    count_ = 0;
    rest = text;
    more = true;
    while (more && takePoint(rest, points_[count_], more)) ++count_;
    curve_ = curve;
    return {};
}

double RampPoints::valueAt(double time, std::size_t& cursor, bool* moving) const {
    if (moving) *moving = false;
    const std::size_t last = count_ - 1;
    if (time < points_[0].time) return points_[0].value;
    if (time >= points_[last].time) return points_[last].value;
    // points_[cursor].time <= time < points_[cursor + 1].time; a jump's two points are passed.
    if (cursor >= last || points_[cursor].time > time) cursor = 0;
    while (points_[cursor + 1].time <= time) ++cursor;
    const RampPoint& from = points_[cursor];
    const RampPoint& to = points_[cursor + 1];
    if (moving) *moving = from.value != to.value;
    const double part = (time - from.time) / (to.time - from.time);
    switch (curve_) {
        case RampCurve::kLinear: return from.value + (to.value - from.value) * part;
        case RampCurve::kExponential: return from.value * std::pow(to.value / from.value, part);
    }
    return to.value;
}

std::string describeRampProblem(const RampProblem& problem) {
    const std::string which = "point " + std::to_string(problem.point + 1);
    switch (problem.kind) {
        case RampProblem::Kind::kNone: return "";
        case RampProblem::Kind::kEmpty: return "no points; write \"TIME VALUE, TIME VALUE, ...\" (\"0 0, 1 0.5\")";
        case RampProblem::Kind::kSyntax:
            return which + " is not \"TIME VALUE\" (seconds, then a sample value or volts as \"3.5 V\"), points " +
                   "separated by commas: \"0 0, 1 0.5\"";
        case RampProblem::Kind::kNegativeTime: return which + " lies before the start (" + pointText(problem.at) + ")";
        case RampProblem::Kind::kUnsorted:
            return which + " (" + pointText(problem.at) + ") comes before the point ahead of it (" +
                   pointText(problem.before) + "); write the points in time order";
        case RampProblem::Kind::kTooMany: return "more than " + std::to_string(RampPoints::kMaxPoints) + " points";
        case RampProblem::Kind::kThroughZero:
            return "the exponential segment from " + pointText(problem.before) + " to " + pointText(problem.at) +
                   " reaches or crosses 0, which no exponential curve can; keep both ends on one side of 0 or " +
                   "use \"linear\"";
    }
    return "";
}

// "linear" or "exponential"; false for another text.
bool rampCurveFromText(std::string_view text, RampCurve& curve) {
    if (text == "linear") {
        curve = RampCurve::kLinear;
        return true;
    }
    if (text == "exponential") {
        curve = RampCurve::kExponential;
        return true;
    }
    return false;
}

enum Pin { kPoints, kCurve, kStep, kOut };

const std::vector<std::string> kCurves = {"linear", "exponential"};

class Ramp final : public Instance {
public:
    Ramp(EngineServices& engine, std::string name) : Instance(engine, std::move(name), rampModule().info) {
        for (const PinInfo& pin : info_.pins) setInitialValue(pin.index, defaultValue(pin));
    }

    void start() override {
        takeDueEvents(engine_.clock() + 1, due_);  // first values that came while sources opened
        for (const PinEvent& event : due_) take(event);
        takeSettings(engine_.clock());
        const int64_t clock = engine_.clock();
        out_value_ = static_cast<float>(valueAt(clock));
        status_ = statusAt(clock);
        announce(clock);
    }

    void runBlock(int64_t clock, int count) override {
        takeDueEvents(clock + count, due_);
        int position = 0;
        for (const PinEvent& event : due_) {
            const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
            generate(clock, position, at);
            position = at;
            take(event);
            takeSettings(clock + at);
        }
        generate(clock, position, count);
    }

private:
    void take(const PinEvent& event) {
        if (event.carries_value) pins_[static_cast<std::size_t>(event.pin)].value = event.value;
    }

    // The pins' values in force from `clock` on. A text the patch check would refuse (it can
    // only come from a caller that skipped the check) leaves the ramp as it was.
    void takeSettings(int64_t clock) {
        RampCurve curve = RampCurve::kLinear;
        if (rampCurveFromText(pins_[kCurve].value.text, curve)) points_.read(pins_[kPoints].value.text, curve);
        const double step = pins_[kStep].value.number;
        // A step shorter than a sample is every sample.
        step_ = std::isfinite(step) && step * rate() >= 1.0 ? step : 0.0;
        cursor_ = 0;
        if (step_ > 0.0) {
            // The last step at or before `clock`.
            step_index_ = static_cast<int64_t>(std::floor(static_cast<double>(clock) / (step_ * rate())));
            while (step_index_ > 0 && stepSample(step_index_) > clock) --step_index_;
            while (stepSample(step_index_ + 1) <= clock) ++step_index_;
            held_ = points_.valueAt(static_cast<double>(step_index_) * step_, cursor_);
            next_step_sample_ = stepSample(step_index_ + 1);
        }
    }

    double rate() const { return engine_.settings().sample_rate; }
    int64_t stepSample(int64_t index) const { return std::llround(static_cast<double>(index) * step_ * rate()); }

    double valueAt(int64_t clock) {
        if (step_ > 0.0) return held_;
        return points_.valueAt(static_cast<double>(clock) / rate(), cursor_);
    }
    int statusAt(int64_t clock) {
        if (step_ > 0.0) return 1;
        bool moving = false;
        points_.valueAt(static_cast<double>(clock) / rate(), cursor_, &moving);
        return moving ? 2 : 1;
    }

    void generate(int64_t clock, int from, int to) {
        float* out = pins_[kOut].buffer;
        for (int i = from; i < to; ++i) {
            const int64_t now = clock + i;
            int status = 1;
            double value = held_;
            if (step_ > 0.0) {
                while (now >= next_step_sample_) {
                    ++step_index_;
                    held_ = points_.valueAt(static_cast<double>(step_index_) * step_, cursor_);
                    next_step_sample_ = stepSample(step_index_ + 1);
                }
                value = held_;
            } else {
                bool moving = false;
                value = points_.valueAt(static_cast<double>(now) / rate(), cursor_, &moving);
                status = moving ? 2 : 1;
            }
            const auto sample = static_cast<float>(value);
            const bool announced = status != status_ || (status == 1 && sample != out_value_);
            status_ = status;
            out_value_ = sample;
            out[i] = sample;
            if (announced) announce(now);
        }
    }

    void announce(int64_t clock) {
        PinEvent event;
        event.clock = clock;
        event.status = status_;
        event.carries_value = false;
        pins_[kOut].status = status_;
        pins_[kOut].value.number = static_cast<double>(out_value_);
        engine_.route(*this, kOut, event);
    }

    RampPoints points_;
    std::size_t cursor_ = 0;
    double step_ = 0.0;
    int64_t step_index_ = 0;
    int64_t next_step_sample_ = 0;
    double held_ = 0.0;
    int status_ = 1;
    float out_value_ = 0.0f;
};

void checkPins(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    RampCurve curve = RampCurve::kLinear;
    if (const auto given = pins.find("Curve"); given != pins.end() && !rampCurveFromText(given->second.text, curve))
        throw HostError("pin \"" + instance + ".Curve\": unknown curve \"" + given->second.text + "\"" +
                        didYouMean(given->second.text, kCurves) + " (linear or exponential)");
    if (const auto step = pins.find("Step");
        step != pins.end() && !(std::isfinite(step->second.number) && step->second.number >= 0.0))
        throw HostError("pin \"" + instance + ".Step\" takes seconds, 0 (every sample) or more");
    const auto points = pins.find("Points");
    if (points == pins.end()) return;
    // The table is large for a stack: the check runs once per instance, outside the audio.
    const auto table = std::make_unique<RampPoints>();
    if (const RampProblem problem = table->read(points->second.text, curve))
        throw HostError("pin \"" + instance + ".Points\": " + describeRampProblem(problem));
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "ramp";
    module.info.about = "built-in ramp: a control signal through breakpoints in time, linear or exponential";
    module.info.pins = {builtinPin(kPoints, "Points", Direction::kIn, PinKind::kText, "0 0"),
                        builtinPin(kCurve, "Curve", Direction::kIn, PinKind::kText, "linear", "linear,exponential"),
                        builtinPin(kStep, "Step", Direction::kIn, PinKind::kFloat, "0"),
                        builtinPin(kOut, "Out", Direction::kOut, PinKind::kAudio, "0")};
    module.check_patch_pins = checkPins;
    module.make = [](EngineServices& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<Ramp>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& rampModule() {
    static const BuiltinModule kModule = describe();
    return kModule;
}

}  // namespace vorlane::host
