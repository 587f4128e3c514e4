// The scope's processing side through the host: capture lengths and hold-off at two rates
// (Time of any value, NaN and infinities included), the trigger on the first rising sample
// after a negative one, clipping, a Time change during a capture, Show Info, and Active.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/scope/scope_rig.h"

namespace vorlane::scope_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With one-sample blocks the first capture (started at once by Active) is sent at sample
// L - 1; the hold-off of H samples then lets the trigger search start at sample L + H + 1.
// A negative sample there followed by a positive one triggers; one sample earlier is missed.
TEST(ScopeCapture, LengthAndHoldOffAtBothRates) {
    struct Case {
        double rate, time;
        int32_t length, hold_off;
    };
    const Case cases[] = {
        {44100, 1.0, 441, 2940},   {44100, 0.5, 220, 2940},   {48000, 2.0, 960, 3200},  {44100, 20.0, 4800, 4800},
        {48000, 20.0, 4800, 4800}, {44100, 0.0, 11, 2940},    {44100, -1.0, 11, 2940},  {48000, 0.0, 11, 3200},
        {44100, kNaN, 11, 2940},   {44100, kInf, 4800, 4800}, {44100, -kInf, 11, 2940},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, Time " << c.time);
        const int64_t search = c.length + c.hold_off + 1;
        for (const bool in_time : {true, false}) {
            ScopeRig rig(c.rate, 1);
            rig.host.set("scope.Time", c.time);
            rig.host.set("scope.Signal", 0.5);
            const int64_t negative = in_time ? search : search - 1;
            rig.host.at(negative, "scope.Signal", -0.5);
            rig.host.at(negative + 1, "scope.Signal", 0.5);
            rig.host.run(search + c.length + 8);
            const std::vector<Capture> captures = rig.captures();
            ASSERT_EQ(captures.size(), in_time ? 2u : 1u) << (in_time ? "missed" : "seen during hold-off");
            EXPECT_EQ(captures[0].clock, c.length - 1);
            EXPECT_EQ(captures[0].length, c.length);
            EXPECT_EQ(captures[0].sample_rate, static_cast<int32_t>(c.rate));
            EXPECT_TRUE(holds(captures[0].wave, 0, static_cast<std::size_t>(c.length), 63));
            if (in_time) {
                EXPECT_EQ(captures[1].clock, search + c.length);
            }
        }
    }
}

// Steps of Signal: a crossing during the hold-off is ignored; afterwards zero counts as
// neither sign, and the capture starts with the first sample above zero after a negative one.
TEST(ScopeCapture, StartsAtTheFirstRisingSampleAfterANegativeOne) {
    ScopeRig rig;
    rig.host.set("scope.Time", 1.0);
    rig.host.set("scope.Signal", 0.5);
    const std::pair<int64_t, double> steps[] = {{1000, -0.5}, {1010, 0.5},  // during the hold-off
                                                {5000, 0.0},  {5010, -0.25}, {5020, 0.0}, {5030, 0.25},
                                                {5130, 0.75}, {5300, -2.0},  {5400, 1.5}};
    for (const auto& [at, value] : steps) rig.host.at(at, "scope.Signal", value);
    rig.host.run(8000);
    const std::vector<Capture> captures = rig.captures();
    ASSERT_EQ(captures.size(), 2u);
    // Each capture is sent at the start of the routine call that completed it: blocks of 64
    // samples, also split at every event.
    EXPECT_EQ(captures[0].clock, 384);
    EXPECT_EQ(captures[1].clock, 5440);
    Bytes want(kWaveBytes, 0);  // the first capture filled only its 441 samples
    for (std::size_t i = 0; i < 441; ++i) want[i] = i < 100 ? 31 : i < 270 ? 95 : i < 370 ? 0x81 : 127;
    EXPECT_EQ(captures[1].wave, want);
}

// A square of period 64 (exact in binary): the negative half and the next rising sample fall
// into one process call, which starts the capture within that call.
TEST(ScopeCapture, TriggersWithinOneCallOnAStreamingSignal) {
    ScopeRig rig(44100.0, 1024);
    rig.host.add("square", "signal");
    rig.host.set("square.Shape", "square");
    rig.host.set("square.Frequency", 689.0625);
    rig.host.set("square.Level", 0.5);
    rig.host.connect("square.Out", "scope.Signal");
    rig.host.set("scope.Time", 1.0);
    rig.host.set("scope.Show Info", 0);
    rig.host.at(2000, "scope.Show Info", 5);
    rig.host.run(9216);
    const std::vector<Capture> captures = rig.captures();
    ASSERT_EQ(captures.size(), 3u);
    // The hold-off ends inside the blocks at 3072 and 7168; the next blocks find the negative
    // half at +32 and the rise at +64.
    const int64_t clocks[] = {0, 4160, 8256};
    const int32_t show_info[] = {0, 5, 5};
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(captures[c].clock, clocks[c]);
        EXPECT_EQ(captures[c].show_info, show_info[c]);
        for (std::size_t i = 0; i < 441; i += 32)
            EXPECT_TRUE(holds(captures[c].wave, i, std::min<std::size_t>(i + 32, 441), (i / 32) % 2 == 0 ? 63 : -63))
                << i;
    }
}

TEST(ScopeCapture, SamplesAreClippedAndTruncated) {
    struct Case {
        double signal;
        int byte;
    };
    const Case cases[] = {{1.0, 127},   {1.5, 127}, {kInf, 127}, {-1.0, -127}, {-7.0, -127}, {-kInf, -127},
                          {0.999, 126}, {0.5, 63},  {-0.5, -63}, {0.0078, 0},  {-0.0078, 0}, {kNaN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        ScopeRig rig;
        rig.host.set("scope.Time", 0.0);  // 11 samples
        rig.host.set("scope.Signal", c.signal);
        rig.host.run(64);
        const std::vector<Capture> captures = rig.captures();
        ASSERT_EQ(captures.size(), 1u);
        EXPECT_EQ(captures[0].length, 11);
        EXPECT_TRUE(holds(captures[0].wave, 0, 11, c.byte));
        EXPECT_TRUE(holds(captures[0].wave, 11, kWaveBytes, 0));
    }
}

// A shorter Time ends a capture under way at once, even below what it already holds.
TEST(ScopeCapture, FallingTimeEndsTheCaptureUnderWay) {
    ScopeRig rig;
    rig.host.set("scope.Time", 1.0);
    rig.host.set("scope.Signal", 0.5);
    rig.host.at(300, "scope.Time", 0.5);  // 220 samples: fewer than the 300 stored
    rig.host.run(512);
    const std::vector<Capture> captures = rig.captures();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0].clock, 300);
    EXPECT_EQ(captures[0].length, 220);
    EXPECT_TRUE(holds(captures[0].wave, 0, 300, 63));
    EXPECT_TRUE(holds(captures[0].wave, 300, kWaveBytes, 0));
}

// Active other than 1 sends an empty Wave, stops capturing even on a streaming signal, and
// lets the object sleep; 1 starts a capture at once, without waiting for a crossing.
TEST(ScopeCapture, ActiveSwitchesTheScope) {
    ScopeRig rig;
    rig.host.add("square", "signal");
    rig.host.set("square.Shape", "square");
    rig.host.set("square.Frequency", 689.0625);
    rig.host.connect("square.Out", "scope.Signal");
    rig.host.set("scope.Time", 1.0);
    rig.host.at(1000, "scope.Active", 0);
    rig.host.at(20000, "scope.Active", 1);
    rig.host.at(30000, "scope.Active", 2);
    rig.host.run(40000);
    const std::vector<Capture> captures = rig.captures();
    ASSERT_GE(captures.size(), 3u);
    EXPECT_EQ(captures[0].clock, 384);
    // Started at 20000, in the negative half of the square; sent from the block at 20416.
    EXPECT_EQ(captures[1].clock, 20416);
    EXPECT_TRUE(holds(captures[1].wave, 0, 32, -127));
    EXPECT_TRUE(holds(captures[1].wave, 32, 64, 127));
    for (const Capture& capture : captures)
        if (capture.clock != 384) {
            EXPECT_TRUE(capture.clock >= 20000 && capture.clock < 30000) << capture.clock;
        }
    const std::vector<int64_t> empty = rig.emptyWaves();
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(std::vector<int64_t>(empty.end() - 2, empty.end()), (std::vector<int64_t>{1000, 30000}));

    // Without a streaming input, the host lets a stopped scope sleep; a running one stays awake.
    for (const int active : {0, 1}) {
        ScopeRig quiet;
        quiet.host.set("scope.Active", active);
        quiet.host.run(4096);
        EXPECT_EQ(quiet.host.instance("scope").sleeping(), active == 0) << "Active " << active;
        EXPECT_EQ(quiet.captures().size(), active == 0 ? 0u : 1u);
    }
}

}  // namespace
}  // namespace vorlane::scope_test
