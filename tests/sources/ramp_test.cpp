// "ramp": breakpoints joined by straight or exponential segments, held before the first and
// after the last; "Step" holds values where events at those times would land; bad points are
// a bad patch naming the point.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/midi/render_rig.h"

namespace vorlane::test::sources {
namespace {

using Ramp = midi::RenderRig;

host::HostOptions atOneKilohertz() {
    host::HostOptions options;
    options.sample_rate = 1000.0;
    options.block_size = 32;
    return options;
}

struct Shape {
    const char* name;
    const char* points;
    const char* curve;
    std::vector<std::pair<int, double>> expected;  // sample, value
    std::vector<std::pair<int, int>> statuses;     // the status of "Out" at the end of a run to this sample
};

class RampShape : public ::testing::TestWithParam<Shape> {};

TEST_P(RampShape, ValuesAndStatus) {
    const Shape& shape = GetParam();
    host::Host host(atOneKilohertz());
    host.add("r", "ramp");
    host.set("r.Points", shape.points);
    host.set("r.Curve", shape.curve);
    host.record("r.Out");
    for (const auto& [until, status] : shape.statuses) {
        host.run(until - host.clock());
        EXPECT_EQ(host.status("r.Out"), status) << "at " << until;
    }
    const std::vector<float>& out = host.recorded("r.Out");
    for (const auto& [at, value] : shape.expected)
        EXPECT_NEAR(out.at(static_cast<std::size_t>(at)), value, 1e-6) << "at sample " << at;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RampShape,
    ::testing::Values(
        // Held before the first point, straight up, flat, down, held after the last.
        Shape{"Linear",
              "0.05 0.2, 0.15 1, 0.2 1, 0.3 0.5",
              "linear",
              {{0, 0.2}, {49, 0.2}, {50, 0.2}, {100, 0.6}, {150, 1.0}, {199, 1.0}, {250, 0.75}, {300, 0.5}, {383, 0.5}},
              {{32, 1}, {96, 2}, {192, 1}, {256, 2}, {384, 1}}},
        // Two points at one time jump; volts are tenths.
        Shape{"JumpAndVolts",
              "0 0, 0.1 0, 0.1 5 V, 0.2 -2.5V",
              "linear",
              {{99, 0.0}, {100, 0.5}, {150, 0.125}, {200, -0.25}, {255, -0.25}},
              {{64, 1}, {160, 2}, {256, 1}}},
        // A constant ratio a second: halfway is the geometric mean; below 0 as above, after a jump.
        Shape{"Exponential",
              "0 0.1, 0.2 0.4, 0.2 -0.1, 0.4 -0.4",
              "exponential",
              {{0, 0.1}, {100, 0.2}, {150, 0.282843}, {200, -0.1}, {300, -0.2}, {400, -0.4}},
              {{160, 2}, {416, 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A sweep written as an event every 10 ms (as the examples were) and the same sweep as a ramp
// with "Step": 0.01 give the same samples; the step's samples are rounded as event times are
// (10.5 samples a step at 1000 Hz falls on samples 11, 21, 32, ...).
TEST_F(Ramp, StepsLandWhereEventsAtTheSameTimesLand) {
    for (const double step : {0.01, 0.0105}) {
        SCOPED_TRACE(step);
        std::string events;
        char line[160];
        for (int k = 0; k * step < 0.6; ++k) {
            const double time = k * step;
            const double value = time < 0.5 ? 0.2 + (0.8 - 0.2) * ((time - 0.0) / (0.5 - 0.0)) : 0.8;
            std::snprintf(line, sizeof line, R"(%s{ "time": %.17g, "pin": "s.Level", "value": %.17g })", k ? ", " : "",
                          time, value);
            events += line;
        }
        std::snprintf(line, sizeof line, "%.17g", step);
        render(R"({ "sample_rate": 1000, "block_size": 16, "duration": 0.6,
            "modules": [ { "name": "s", "module": "signal", "pins": { "Shape": "constant", "Level": 0.2 } },
                         { "name": "r", "module": "ramp", "pins": { "Points": "0 0.2, 0.5 0.8", "Step": )" +
               std::string(line) + R"( } } ],
            "events": [ )" +
               events + R"( ],
            "outputs": { "wav": [ { "file": "both.wav", "pins": [ "s.Out", "r.Out" ] } ] } })");
        SF_INFO info{};
        SNDFILE* file = sf_open((folder_ / "both.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        std::vector<float> frames(static_cast<std::size_t>(info.frames * 2));
        sf_readf_float(file, frames.data(), info.frames);
        sf_close(file);
        ASSERT_EQ(info.frames, 600);
        for (std::size_t i = 0; i < 600; ++i) ASSERT_EQ(frames[2 * i], frames[2 * i + 1]) << "at sample " << i;
        EXPECT_EQ(frames[2 * 599], 0.8f);
    }
}

TEST_F(Ramp, BadPointsCurvesAndStepsAreABadPatchNamingThePoint) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("Points": "")", "no points"},
        {R"("Points": "0 0, 1")", "point 2 is not \"TIME VALUE\""},
        {R"("Points": "0 0, 1 1,")", "point 3 is not"},
        {R"("Points": "0 0 1 1")", "point 1 is not"},
        {R"("Points": "0 zero")", "point 1 is not"},
        {R"("Points": "0 0, 1 nan")", "point 2 is not"},
        {R"("Points": "-1 0")", "point 1 lies before the start"},
        {R"("Points": "0 0, 2 1, 1 0.5")", "point 3 (0.5 at 1 s) comes before the point ahead of it (1 at 2 s)"},
        {R"("Points": "0 0.5, 1 0", "Curve": "exponential")", "reaches or crosses 0"},
        {R"("Points": "0 0.5, 1 -0.5", "Curve": "exponential")", "from 0.5 at 0 s to -0.5 at 1 s reaches or crosses 0"},
        {R"("Curve": "exp")", "unknown curve \"exp\" (did you mean \"exponential\"?)"},
        {R"("Step": -0.01)", "\"r.Step\" takes seconds"},
    };
    for (const auto& [pins, reason] : cases) {
        SCOPED_TRACE(pins);
        const std::string refused =
            refusal(std::string(R"({ "duration": 1, "modules": [ { "name": "r", "module": "ramp", "pins": { )") + pins +
                    " } } ], \"outputs\": {} }");
        EXPECT_NE(refused.find("\"r."), std::string::npos) << refused;
        EXPECT_NE(refused.find(reason), std::string::npos) << refused;
    }
    // An exponential jump across 0 has no curve between its points: fine.
    EXPECT_EQ(refusal(R"({ "duration": 1, "modules": [ { "name": "r", "module": "ramp",
        "pins": { "Points": "0 0.5, 1 0.5, 1 -0.5, 2 -0.1", "Curve": "exponential" } } ], "outputs": {} })"),
              "");
}

TEST_F(Ramp, NewPointsByEventAreCheckedAndTakeOverAtTheirSample) {
    const std::string patch = R"({ "sample_rate": 1000, "duration": 0.2,
        "modules": [ { "name": "r", "module": "ramp", "pins": { "Points": "0 0.1" } } ],
        "events": [ { "time": 0.1, "pin": "r.Points", "value": POINTS } ], "outputs": {} })";
    const auto with = [&patch](const std::string& points) {
        std::string text = patch;
        return text.replace(text.find("POINTS"), 6, points);
    };
    const std::string refused = refusal(with(R"("0 1, 0 x")"));
    EXPECT_NE(refused.find("events[0]: pin \"r.Points\": point 2 is not"), std::string::npos) << refused;
    std::string exponential = with(R"("0 1, 1 -1")");  // checked against the instance's curve
    exponential.replace(exponential.find(R"("Points": "0 0.1")"), 17, R"("Points": "0 0.1", "Curve": "exponential")");
    EXPECT_NE(refusal(exponential).find("events[0]: pin \"r.Points\": the exponential segment"), std::string::npos)
        << refusal(exponential);
    EXPECT_EQ(refusal(with(R"("0 1, 1 -1")")), "");

    host::Host host(atOneKilohertz());
    host.add("r", "ramp");
    host.set("r.Points", "0 0.1");
    host.record("r.Out");
    host.at(100, "r.Points", std::string("0 0, 0.2 1"));  // the new line, read at its own time
    host.run(160);
    const std::vector<float>& out = host.recorded("r.Out");
    EXPECT_FLOAT_EQ(out[99], 0.1f);
    EXPECT_FLOAT_EQ(out[100], 0.5f);
    EXPECT_FLOAT_EQ(out[150], 0.75f);
}

}  // namespace
}  // namespace vorlane::test::sources
