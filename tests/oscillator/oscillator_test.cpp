// The oscillators' free-running routine through the host: table choice and increment, band
// crossfade, phase offsets and their wrapping, sub ratio, mix, restart by "Voice", switching off
// and sleep, and inputs that must never make an oscillator read outside its blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/oscillator/osc_rig.h"

namespace {

using vorlane::test::oscillator::OscRig;
using vorlane::test::oscillator::phaseRamp;
using vorlane::test::oscillator::rampRead;
using vorlane::test::oscillator::tableNumber;
using vorlane::test::oscillator::wrapInto;

// 440·L/R as the pitch table holds it at 5 V: the power 2^0 taken in double, stored as float.
float incrementAt5V(int length, double rate) { return static_cast<float>(std::pow(2.0, 0.0) * 440.0 * length / rate); }

TEST(OscillatorPitch, FiveVoltsAtHighQualityPlaysTable60AtTheIncrementOf440Hz) {
    for (bool with_sync : {false, true}) {
        OscRig rig(with_sync, 44100, 3, tableNumber, 0.5);
        rig.host.set("osc.Interpolation lookup", 1);
        if (!with_sync) {
            rig.host.record("osc.kw out");
            rig.host.record("osc.vh out");
        }
        rig.host.run(256);
        EXPECT_EQ(rig.out("Delta out")[10], incrementAt5V(4096, 44100)) << rig.module;
        EXPECT_NEAR(rig.out("Delta out")[10], 40.867, 0.001);
        EXPECT_EQ(rig.out("Mix out")[10], 61.0f) << "table 60 holds 61";
        if (!with_sync) {
            EXPECT_EQ(rig.out("vh out")[10], 250120.0f);
            EXPECT_EQ(rig.out("kw out")[10], 0.0f);
        }
    }
}

struct BandCase {
    int quality;
    double volt_in;
    int interpolation;
    float expected;  // tables hold k + 1
};

class OscillatorBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(OscillatorBands, PitchChoosesTheTableAndCrossfadesIntoTheNext) {
    const BandCase& c = GetParam();
    for (bool with_sync : {false, true}) {
        OscRig rig(with_sync, 44100, c.quality, tableNumber, c.volt_in);
        rig.host.set("osc.Interpolation lookup", c.interpolation);
        rig.host.run(64);
        EXPECT_NEAR(rig.out("Mix out")[20], c.expected, 1e-5) << rig.module << " at " << c.volt_in;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OscillatorBands,
                         ::testing::Values(BandCase{3, 1.1, 1,
                                                    120.0f},  // clamped to 10.333333 V: top table, no crossfade
                                           BandCase{3, -0.5, 1, 1.0f},     // below 0 V: table 0, no crossfade
                                           BandCase{1, 0.375, 1, 12.25f},  // 3.75 V at LOW: band 11, fraction 0.25
                                           BandCase{1, 0.375, 0, 12.0f},   // the same without "Interpolation lookup"
                                           BandCase{1, 0.96, 1, 29.8f},    // the last band with a next table
                                           BandCase{1, 0.97, 1, 30.0f},  // at or above 10 - e: top table, no crossfade
                                           BandCase{2, 0.0, 1, 1.0f}, BandCase{3, -1.0, 0, 1.0f}));

TEST(OscillatorPitch, VoltInBelowMinusTenVoltsLeavesThePitchAsItWas) {
    OscRig rig(true, 44100, 2, tableNumber, 0.5);
    rig.host.at(300, "osc.Volt in", -0.15 * 10);  // -15 V
    rig.host.at(600, "osc.Volt in", 0.6);
    rig.host.run(1024);
    const auto& delta = rig.out("Delta out");
    EXPECT_EQ(delta[299], delta[450]);
    EXPECT_EQ(delta[450], incrementAt5V(2048, 44100));
    EXPECT_NEAR(delta[700], 2.0 * static_cast<double>(delta[450]), 1e-3) << "6 V is one octave up";
}

// With L = 512 at 22528 Hz the 5 V increment is exactly 10 table samples: phases are whole numbers.
constexpr double kTenRate = 22528;
constexpr int kLow = 512;

// Between L - 1 and L the ramp falls from L - 1 to 0: float rounding of the phase is magnified
// 511 times there, so comparisons skip it.
bool onRampEdge(double phase) { return phase > kLow - 1; }

struct OffsetCase {
    double phase_mod;
    double wide_mod;
    double offset1;  // expected offsets in table samples
    double offset2;
};

class OscillatorOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OscillatorOffsets, WavePhasesAreTheMainPhasePlusOffsetsWrappedInFull) {
    const OffsetCase& c = GetParam();
    for (bool with_sync : {false, true}) {
        OscRig rig(with_sync, kTenRate, 1, phaseRamp, 0.5);
        rig.host.set("osc.Phase Mod", c.phase_mod);
        rig.host.set("osc.Wide mod", c.wide_mod);
        rig.addTwin("w2", 0.5);  // the same, listening to wave 2
        rig.host.set("w2.Phase Mod", c.phase_mod);
        rig.host.set("w2.Wide mod", c.wide_mod);
        rig.host.set("w2.Mix wav", 0.5);
        rig.host.run(600);
        for (int n = 0; n < 600; ++n) {
            // qz-osc2 reads after the phase advance, the no-sync master before it.
            const double main = with_sync ? wrapInto(10.0 * (n + 1), kLow) : (n == 0 ? 0.0 : wrapInto(10.0 * n, kLow));
            const double phase1 = wrapInto(main + c.offset1, kLow);
            const double phase2 = wrapInto(main + c.offset2, kLow);
            if (!onRampEdge(phase1)) {
                ASSERT_NEAR(rig.out("Mix out")[n], rampRead(phase1, kLow), 2e-3) << rig.module << " n=" << n;
            }
            if (!onRampEdge(phase2)) {
                ASSERT_NEAR(rig.out("w2.Mix out")[n], rampRead(phase2, kLow), 2e-3) << rig.module << " n=" << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OscillatorOffsets,
                         ::testing::Values(OffsetCase{0.0, 0.0, 0.0, 0.0},
                                           OffsetCase{1.25, 0.0, 128.0, 128.0},  // whole turns dropped
                                           OffsetCase{-1.25, 0.0, -128.0, -128.0}, OffsetCase{1.0, 0.0, 0.0, 0.0},
                                           OffsetCase{0.5, 0.25, 256.0, 384.0},
                                           OffsetCase{0.9, 0.9, 460.8, 921.6},  // wave 2 up to 2.8 L before wrapping
                                           OffsetCase{-0.9, -0.9, -460.8, -921.6},
                                           OffsetCase{1e30, -3.5, 0.0, -256.0}));  // huge: a whole number of turns

TEST(OscillatorPhase, SyncOutIsTheOvershootOnSamplesWhereTheMainPhaseWrapped) {
    for (bool with_sync : {false, true}) {
        OscRig rig(with_sync, kTenRate, 1, phaseRamp, 0.5);
        rig.host.run(400);
        int phase = 0;
        int wraps = 0;
        for (int n = 0; n < 400; ++n) {
            phase += 10;
            float expected = 0.0f;
            if (phase >= kLow) {
                phase -= kLow;
                if (phase <= 0) phase += kLow;  // an exact wrap lands on L, not 0
                expected = static_cast<float>(phase);
                ++wraps;
            }
            ASSERT_EQ(rig.out("Sync out")[n], expected) << rig.module << " n=" << n;
            ASSERT_EQ(rig.out("Delta out")[n], 10.0f);
        }
        EXPECT_EQ(wraps, 8);  // 4000 samples of phase; the exact hit at 2560 lands on L and wraps again next sample
    }
}

struct SubCase {
    double sub_pitch;
    float divisor;  // 1 - 10·"Sub Pitch" as the module computes it in float
};

class OscillatorSub : public ::testing::TestWithParam<SubCase> {};

TEST_P(OscillatorSub, SubRunsAtTheMainIncrementDividedBy) {
    const SubCase& c = GetParam();
    OscRig rig(true, kTenRate, 1, phaseRamp, 0.5);
    rig.host.set("osc.Sub Pitch", c.sub_pitch);
    rig.host.set("osc.Mix Sub", 1.0);  // the sub replaces both waves
    rig.host.run(600);
    const float sub_delta = 10.0f / c.divisor;
    float phase = 0.0f;
    for (int n = 0; n < 600; ++n) {
        phase += sub_delta;
        if (phase >= kLow) phase -= kLow;
        if (!onRampEdge(static_cast<double>(phase))) {
            ASSERT_NEAR(rig.out("Mix out")[n], rampRead(static_cast<double>(phase), kLow), 2e-3) << "n=" << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OscillatorSub,
                         ::testing::Values(SubCase{0.0, 1.0f},                   // main frequency
                                           SubCase{-0.1, 2.0f},                  // half
                                           SubCase{-0.2, 1.0f - 10.0f * -0.2f},  // a third
                                           SubCase{0.05, 0.5f}));                // positive: faster

TEST(OscillatorSub, ASubPitchOfExactlyOneVoltStopsTheSub) {
    OscRig rig(true, kTenRate, 1, phaseRamp, 0.5);
    rig.host.set("osc.Sub Pitch", 0.1);
    rig.host.set("osc.Mix Sub", 1.0);
    rig.host.run(300);
    for (int n = 0; n < 300; ++n) ASSERT_EQ(rig.out("Mix out")[n], rig.out("Mix out")[0]);
    EXPECT_TRUE(std::isfinite(rig.out("Mix out")[0]));
}

TEST(OscillatorMix, GainsMixAndWideOut) {
    OscRig rig(true, kTenRate, 1, phaseRamp, 0.5);
    rig.host.set("osc.Wide mod", 0.25);  // wave 2 leads by 128
    rig.host.set("osc.Mix wav", 0.0);    // even blend
    rig.host.set("osc.Test1", 0.5);
    rig.host.set("osc.Test2", 2.0);
    rig.host.set("osc.Mix Sub", 0.25);
    rig.host.set("osc.Sub Pitch", -0.1);
    rig.host.run(300);
    for (int n = 0; n < 300; ++n) {
        const double main = wrapInto(10.0 * (n + 1), kLow);
        const double w1 = 0.5 * rampRead(main, kLow);
        const double w2 = 2.0 * rampRead(wrapInto(main + 128, kLow), kLow);
        const double s = rampRead(wrapInto(5.0 * (n + 1), kLow), kLow);
        const double m1 = w1 + (s - w1) * 0.25;
        const double m2 = w2 + (s - w2) * 0.25;
        ASSERT_NEAR(rig.out("Mix out")[n], (m1 + m2) / 2, 1e-3) << n;
        ASSERT_NEAR(rig.out("Wide out")[n], (w1 - w2) / 2, 1e-3) << n;
    }
}

TEST(OscillatorRestart, AVoiceRiseAboveZeroRestartsBothPhases) {
    OscRig rig(true, kTenRate, 1, phaseRamp, 0.5);
    rig.host.set("osc.Mix Sub", 0.5);
    rig.host.set("osc.Sub Pitch", -0.1);
    rig.host.at(100, "osc.Voice", 0.3);  // rise: restart
    rig.host.at(200, "osc.Voice", 0.5);  // still above 0: no restart
    rig.host.at(300, "osc.Voice", 0.0);
    rig.host.at(400, "osc.Voice", 0.3);  // rise again
    rig.host.run(500);
    auto expected = [](int since) {  // main at 10, sub at 5 per sample since the restart
        const double w = rampRead(wrapInto(10.0 * (since + 1), kLow), kLow);
        const double s = rampRead(wrapInto(5.0 * (since + 1), kLow), kLow);
        return w + (s - w) * 0.5;
    };
    for (int n = 0; n < 500; ++n) {
        const int since = n < 100 ? n : n < 400 ? n - 100 : n - 400;
        ASSERT_NEAR(rig.out("Mix out")[n], expected(since), 1e-3) << n;
    }
}

TEST(OscillatorOnOff, OffWritesZerosForOneBlockThenSleepsAndOnResumesFromPhaseZero) {
    for (bool with_sync : {false, true}) {
        OscRig rig(with_sync, kTenRate, 1, phaseRamp, 0.5, 256);
        if (!with_sync) {
            rig.host.record("osc.kw out");
            rig.host.record("osc.vh out");
        }
        rig.host.at(1000, "osc.On", 0.0);
        rig.host.at(1500, "osc.Gate On", 1);  // only takes effect when "On" returns
        rig.host.run(2000);
        EXPECT_EQ(rig.host.status("osc.Mix out"), 1) << rig.module;
        EXPECT_TRUE(rig.host.instance("osc").sleeping()) << rig.module;
        const int64_t calls = rig.host.instance("osc").processCalls();
        rig.host.run(1000);
        EXPECT_EQ(rig.host.instance("osc").processCalls(), calls) << "asleep: no process calls";

        rig.host.at(3000, "osc.On", 1);
        rig.host.at(3100, "osc.Gate", 1.0);  // the gate routine is in force now: hard restart
        rig.host.run(1000);
        EXPECT_EQ(rig.host.status("osc.Mix out"), 2);
        const auto& mix = rig.out("Mix out");
        EXPECT_NE(mix[999], 0.0f);
        for (int n = 1000; n < 3000; ++n) {
            ASSERT_EQ(mix[n], 0.0f) << n;
            for (const char* pin : {"Wide out", "Sync out", "Delta out"}) ASSERT_EQ(rig.out(pin)[n], 0.0f) << pin << n;
            if (!with_sync) {
                ASSERT_EQ(rig.out("kw out")[n], 0.0f);
                ASSERT_EQ(rig.out("vh out")[n], 0.0f);
            }
        }
        // Phases start from 0: qz-osc2 reads after the advance (10), the master before it (0 wraps to L, read 0).
        EXPECT_NEAR(mix[3000], with_sync ? 10.0 : 0.0, 1e-3) << rig.module;
        EXPECT_NEAR(mix[3100], with_sync ? 10.0 : 0.0, 1e-3) << "restarted by the gate";
    }
}

// No input, however wrong, may make an oscillator read outside its blocks or hang; the sanitizer
// build runs these with bounds checks. Outputs stay finite wherever the tables are finite.
struct HostileCase {
    const char* pin;
    double value;
};

class OscillatorHostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(OscillatorHostileInput, ReadsStayInsideTheBlocks) {
    const HostileCase& c = GetParam();
    for (bool with_sync : {false, true}) {
        for (int quality : {1, 3}) {
            OscRig rig(with_sync, 44100, quality, phaseRamp, 0.5, 128);
            rig.host.set("osc.Interpolation lookup", 1);
            rig.host.set("osc.Mix Sub", 0.5);
            rig.host.at(50, std::string("osc.") + c.pin, c.value);
            rig.host.run(400);
            for (int n = 0; n < 400; ++n) ASSERT_TRUE(std::isfinite(rig.out("Mix out")[n])) << rig.module << " n=" << n;
        }
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, OscillatorHostileInput,
    ::testing::Values(HostileCase{"Volt in", kNaN}, HostileCase{"Volt in", kInf}, HostileCase{"Volt in", -kInf},
                      HostileCase{"Volt in", 1e30}, HostileCase{"Volt in", 1.0333333}, HostileCase{"Volt in", 0.99},
                      HostileCase{"Phase Mod", kNaN}, HostileCase{"Phase Mod", kInf}, HostileCase{"Phase Mod", -1e30},
                      HostileCase{"Wide mod", kNaN}, HostileCase{"Wide mod", -kInf}, HostileCase{"Wide mod", 0.99999},
                      HostileCase{"Sub Pitch", 0.1}, HostileCase{"Sub Pitch", kNaN},
                      HostileCase{"Sub Pitch", 0.0999999}, HostileCase{"Sub Pitch", -kInf},
                      HostileCase{"Wave Quality", 3},  // other than the loader's: stale or mixed data
                      HostileCase{"Wave Quality", 1}, HostileCase{"Wave Quality", 7}),
    [](const auto& case_info) { return std::to_string(case_info.index); });

}  // namespace
