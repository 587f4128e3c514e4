// "envelope": straight attack, decay to sustain and release, restarting from the present level
// on each rising gate; times of 0 jump at once; "Out" streams only while it moves.
#include <gtest/gtest.h>

#include <string>

#include "host/api/host.h"
#include "tests/midi/render_rig.h"

namespace vorlane::test::midi {
namespace {

using Envelope = RenderRig;

host::HostOptions atOneKilohertz() {
    host::HostOptions options;
    options.sample_rate = 1000.0;
    options.block_size = 32;
    return options;
}

TEST(EnvelopeShape, AttackDecaySustainReleaseAndARestartDuringTheRelease) {
    host::Host host(atOneKilohertz());
    host.add("env", "envelope");
    host.set("env.Attack", 0.01);  // 10 samples: 0.1 a sample
    host.set("env.Decay", 0.02);   // 20 samples: 0.025 a sample down to 0.5
    host.set("env.Sustain", 0.5);
    host.set("env.Release", 0.05);  // 50 samples from where it is
    host.record("env.Out");
    for (const auto& [at, gate] : {std::pair{100, 1.0}, {200, 0.0}, {230, 1.0}, {300, 0.0}})
        host.at(at, "env.Gate", gate);
    host.run(400);
    const std::vector<float>& out = host.recorded("env.Out");
    const std::pair<int, double> expected[] = {
        {99, 0.0},    {100, 0.1},  {105, 0.6},   {109, 1.0},  {110, 0.975},
        {128, 0.525}, {129, 0.5},  {199, 0.5},   {200, 0.49}, {229, 0.2},  // released by 0.01 a sample
        {230, 0.3},   {237, 1.0},  {238, 0.975}, {257, 0.5},  {299, 0.5},  // the attack from 0.2
        {300, 0.49},  {348, 0.01}, {349, 0.0},   {399, 0.0},
    };
    for (const auto& [at, level] : expected)
        EXPECT_NEAR(out.at(static_cast<std::size_t>(at)), level, 1e-6) << "at sample " << at;
}

TEST(EnvelopeShape, TimesOfZeroJumpAtOnce) {
    host::Host host(atOneKilohertz());
    host.add("env", "envelope");
    host.set("env.Attack", 0.0);
    host.set("env.Decay", 0.0);
    host.set("env.Sustain", 0.25);
    host.set("env.Release", 0.0);
    host.record("env.Out");
    host.at(10, "env.Gate", 1.0);
    host.at(20, "env.Gate", 0.0);
    host.run(32);
    const std::vector<float>& out = host.recorded("env.Out");
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(out[10], 1.0f);  // the peak, for one sample
    EXPECT_EQ(out[11], 0.25f);
    EXPECT_EQ(out[19], 0.25f);
    EXPECT_EQ(out[20], 0.0f);
}

TEST(EnvelopeShape, OutStreamsWhileItMovesOnly) {
    host::Host host(atOneKilohertz());
    host.add("env", "envelope");
    host.at(0, "env.Gate", 1.0);  // attack 10 ms, decay 200 ms by default
    const std::pair<int64_t, int> checks[] = {{32, 2}, {320, 1}};
    for (const auto& [until, status] : checks) {
        host.run(until - host.clock());
        EXPECT_EQ(host.status("env.Out"), status) << "at " << until;
    }
    host.at(host.clock(), "env.Gate", 0.0);  // release 300 ms
    host.run(32);
    EXPECT_EQ(host.status("env.Out"), 2);
    host.run(320);
    EXPECT_EQ(host.status("env.Out"), 1);
    EXPECT_EQ(host.buffer("env.Out")[31], 0.0f);
}

TEST_F(Envelope, TimesBelowZeroAndSustainOutsideZeroToOneAreABadPatch) {
    for (const char* pins :
         {R"("Attack": -0.1)", R"("Decay": -1)", R"("Release": -0.001)", R"("Sustain": 1.5)", R"("Sustain": -0.5)"}) {
        SCOPED_TRACE(pins);
        const std::string refused = refusal(std::string(R"({ "duration": 1, "modules": [
            { "name": "env", "module": "envelope", "pins": { )") +
                                            pins + " } } ] }");
        EXPECT_NE(refused.find("pin \"env."), std::string::npos) << refused;
    }
}

}  // namespace
}  // namespace vorlane::test::midi
