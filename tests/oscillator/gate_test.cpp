// The gate routine through the host. Twins read the same blocks: "free" never restarts, "voice" is
// restarted hard by a "Voice" rise at the gate's sample, so a gate restart can be compared with both.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/oscillator/osc_rig.h"

namespace {

using vorlane::test::oscillator::OscRig;

constexpr int kGateAt = 1000;
constexpr int kRun = 3000;

float sineTable(int, int i) { return static_cast<float>(std::sin(2.0 * 3.141592653589793 * i / 512.0)); }

struct GateRig : OscRig {
    explicit GateRig(bool with_sync) : OscRig(with_sync, 48000, 1, sineTable, 0.5) {
        host.set("osc.Gate On", 0.0);  // "osc" stays free-running: the reference without restart
        addTwin("voice", 0.5);
        host.at(kGateAt, "voice.Voice", 0.3);
    }
    void addGated(const std::string& name, int gate_on) {
        addTwin(name, 0.5);
        host.set(name + ".Gate On", gate_on);
        host.at(kGateAt, name + ".Gate", 1.0);
    }
};

TEST(OscillatorGate, HardRestartAndNoRestartWhenGateOnIsFree) {
    for (bool with_sync : {false, true}) {
        GateRig rig(with_sync);
        rig.addGated("hard", 1);
        rig.addGated("off", 0);
        rig.host.at(kGateAt + 300, "hard.Gate", 2.0);  // still high: no new trigger
        rig.host.run(kRun);
        EXPECT_EQ(rig.out("off.Mix out"), rig.out("osc.Mix out"))
            << rig.module << ": a rise while Gate On is 0 does nothing";
        EXPECT_EQ(rig.out("hard.Mix out"), rig.out("voice.Mix out")) << rig.module;
        EXPECT_NE(rig.out("hard.Mix out"), rig.out("osc.Mix out"));
    }
}

class OscillatorGateCrossfade : public ::testing::TestWithParam<int> {};

// "Gate On"/10 milliseconds at 48 samples per millisecond, the weight falling linearly from 1.
TEST_P(OscillatorGateCrossfade, FadesFromTheRunningWaveIntoTheRestartedOne) {
    const int gate_on = GetParam();
    const int length = gate_on * 48 / 10;
    const double step = 10.0 / (gate_on * 48);
    for (bool with_sync : {false, true}) {
        GateRig rig(with_sync);
        rig.addGated("fade", gate_on);
        rig.host.run(kRun);
        const auto& fade = rig.out("fade.Mix out");
        const auto& free = rig.out("osc.Mix out");
        const auto& restarted = rig.out("voice.Mix out");
        for (int n = 0; n < kGateAt; ++n) ASSERT_EQ(fade[n], free[n]) << "before the gate, n=" << n;
        int checked = 0;
        for (int k = 0; k < length - 1; ++k) {
            const std::size_t n = static_cast<std::size_t>(kGateAt + k);
            // The fade target advances before it is read; the master reads its own phase before the
            // advance, so its target sounds one sample ahead of the restarted twin.
            const float target = with_sync ? restarted[n] : restarted[n + 1];
            const double apart = static_cast<double>(free[n] - target);
            if (std::fabs(apart) < 0.2) continue;
            const double weight = static_cast<double>(fade[n] - target) / apart;
            ASSERT_NEAR(weight, 1.0 - k * step, 1e-4) << rig.module << " k=" << k;
            ++checked;
        }
        EXPECT_GT(checked, length / 4);
        // After the last faded sample (the weight reaches 0 or just below it at about `length`) the
        // target phases take over: the restarted wave exactly.
        for (int n = kGateAt + length + 2; n < kRun; ++n) ASSERT_EQ(fade[n], restarted[n]) << rig.module << " n=" << n;
    }
}

INSTANTIATE_TEST_SUITE_P(GateOn, OscillatorGateCrossfade, ::testing::Values(10, 50, 150));

TEST(OscillatorGate, ChangingGateOnWhileRunningSwitchesRoutineAtOnce) {
    for (bool with_sync : {false, true}) {
        GateRig rig(with_sync);
        rig.addGated("late", 0);
        rig.host.at(kGateAt - 300, "late.Gate On", 1);  // from Free to Gate while "On" is 1
        rig.host.run(kRun);
        EXPECT_EQ(rig.out("late.Mix out"), rig.out("voice.Mix out")) << rig.module;
    }
}

TEST(OscillatorGate, TheGateStateFallsWithTheGateSoTheNextRiseRestartsAgain) {
    GateRig rig(true);
    rig.addGated("hard", 1);
    rig.host.at(kGateAt + 200, "hard.Gate", 0.0);
    rig.host.at(kGateAt + 700, "hard.Gate", 1.0);
    rig.host.at(kGateAt + 600, "voice.Voice", 0.0);
    rig.host.at(kGateAt + 700, "voice.Voice", 0.3);
    rig.host.run(kRun);
    EXPECT_EQ(rig.out("hard.Mix out"), rig.out("voice.Mix out"));
}

}  // namespace
