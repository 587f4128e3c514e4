// The sync routine of qz-osc2 through the host, with the master link driven directly: restart at
// the master's wraps (hard and soft), the blend into the unsynced copy, the sub on the master's
// table and increment, and master signals that are no master's.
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

// L = 512 at 11264 Hz: the 5 V increment is exactly 20 table samples.
constexpr double kTwentyRate = 11264;
constexpr int kLow = 512;
constexpr double kTable3 = 4360 + 3 * 512;  // base of table 3 at LOW (tables hold k + 1: 4)

struct SyncRig : OscRig {
    SyncRig(const vorlane::test::oscillator::TableFill& fill, double vh_in, double delta_sync_in = 8.0)
        : OscRig(true, kTwentyRate, 1, fill, 0.5) {
        slave("osc", vh_in, delta_sync_in);
    }
    void slave(const std::string& name, double vh_in, double delta_sync_in) {
        host.set(name + ".Sync On", 1);
        host.set(name + ".vh in", vh_in);
        host.set(name + ".Delta sync in", delta_sync_in);
    }
    void addSlave(const std::string& name, double vh_in, double delta_sync_in = 8.0) {
        addTwin(name, 0.5);
        slave(name, vh_in, delta_sync_in);
    }
    void pulse(const std::string& name, int at, double overshoot) {
        host.at(at, name + ".Sync in", overshoot);
        host.at(at + 1, name + ".Sync in", 0.0);
    }
};

TEST(OscillatorSync, AMasterWrapRestartsAtTheSlavesShareOfTheOvershootThenAdvances) {
    SyncRig rig(phaseRamp, kTable3);
    rig.addSlave("unplugged", 0.0);  // "vh in" 0: no master, pulses are not looked at
    rig.pulse("osc", 100, 2.0);
    rig.pulse("unplugged", 100, 2.0);
    rig.host.run(300);
    // Master Δ 8, overshoot 2, slave Δ 20: restart at 5, then +20 in the same sample.
    EXPECT_EQ(rig.out("Mix out")[100], 25.0f);
    EXPECT_EQ(rig.out("Mix out")[101], 45.0f);
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ(rig.out("unplugged.Mix out")[n], rampRead(wrapInto(20.0 * (n + 1), kLow), kLow)) << n;
}

TEST(OscillatorSync, WithoutMasterIncrementASyncEventIsSkippedAndTheSubStands) {
    SyncRig rig(phaseRamp, kTable3, 0.0);
    rig.addSlave("sub", kTable3, 0.0);
    rig.host.set("sub.Mix Sub", 1.0);
    rig.pulse("osc", 100, 2.0);
    rig.host.run(300);
    for (int n = 0; n < 300; ++n) {
        ASSERT_EQ(rig.out("Mix out")[n], rampRead(wrapInto(20.0 * (n + 1), kLow), kLow)) << n;
        ASSERT_EQ(rig.out("sub.Mix out")[n], rig.out("sub.Mix out")[0]);
    }
}

TEST(OscillatorSync, GateOnHasNoEffectWhileSyncIsOn) {
    SyncRig rig(phaseRamp, 0.0);
    rig.addSlave("gated", 0.0);
    rig.host.set("gated.Gate On", 1);
    rig.host.at(100, "gated.Gate", 1.0);
    rig.host.run(300);
    EXPECT_EQ(rig.out("gated.Mix out"), rig.out("Mix out"));
}

// Soft sync: the crossfade into the restarted wave lasts as many samples as the weight needs to
// fall from 1 through 0 by the step of "Sync RP"; afterwards the slave equals a hard-synced twin.
struct SoftCase {
    double sync_rp;
    float step;
};

class OscillatorSoftSync : public ::testing::TestWithParam<SoftCase> {};

TEST_P(OscillatorSoftSync, CrossfadeLengthFollowsSyncRP) {
    const SoftCase& c = GetParam();
    SyncRig rig(phaseRamp, kTable3);
    rig.host.set("osc.Soft Sync", 1);
    rig.host.set("osc.Sync RP", c.sync_rp);
    rig.addSlave("hard", kTable3);
    rig.host.set("hard.Sync RP", c.sync_rp);
    rig.pulse("osc", 100, 2.0);
    rig.pulse("hard", 100, 2.0);
    rig.host.run(300);
    int faded = 0;  // samples mixed with a weight: 1, 1 - step, ... until it is no longer in (0, 1]
    for (float weight = 1.0f;;) {
        ++faded;
        if (0.0f < weight && weight <= 1.0f)
            weight -= c.step;
        else
            break;
    }
    const auto& soft = rig.out("Mix out");
    const auto& hard = rig.out("hard.Mix out");
    for (int n = 0; n < 100; ++n) ASSERT_EQ(soft[n], hard[n]);
    EXPECT_NE(soft[100], hard[100]) << "the first sample is the old wave";
    EXPECT_NE(soft[100 + faded - 2], hard[100 + faded - 2]);
    for (int n = 100 + faded; n < 300; ++n) ASSERT_EQ(soft[n], hard[n]) << n;
}

INSTANTIATE_TEST_SUITE_P(Cases, OscillatorSoftSync,
                         ::testing::Values(SoftCase{0.5, 0.05f},  // trunc(-0.53) = 0, raised to 0.05: 20 samples
                                           SoftCase{0.7, 0.15f},  // trunc(3.87) = 3
                                           SoftCase{0.8, 0.25f},  // trunc(6.07) = 6, lowered to 0.25
                                           SoftCase{5.0, 0.25f}));

TEST(OscillatorSoftSync, ANewEventDuringTheCrossfadeStartsItAgain) {
    SyncRig rig(phaseRamp, kTable3);
    rig.host.set("osc.Soft Sync", 1);
    rig.host.set("osc.Sync RP", 0.5);
    rig.addSlave("hard", kTable3);
    rig.pulse("osc", 100, 2.0);
    rig.pulse("osc", 110, 4.0);
    rig.pulse("hard", 100, 2.0);
    rig.pulse("hard", 110, 4.0);
    rig.host.run(300);
    EXPECT_NE(rig.out("Mix out")[125], rig.out("hard.Mix out")[125])
        << "still fading 15 samples after the second event";
    for (int n = 131; n < 300; ++n) ASSERT_EQ(rig.out("Mix out")[n], rig.out("hard.Mix out")[n]) << n;
}

// Blend into the unsynced copy: own table 15 (value 16) blended with the copy read at "vh in"
// (table 3, value 4) by J = ("Sync BLT" + 5.5 - 10·"Sync RP") / "Sync BLT", bounded to [0, 1].
struct BlendCase {
    int sync_blt;
    double sync_rp;
    double blend;  // J
};

class OscillatorBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(OscillatorBlend, MixesSyncedAndUnsyncedWavesByJ) {
    const BlendCase& c = GetParam();
    SyncRig rig(tableNumber, kTable3);
    rig.host.set("osc.Sync BLT", c.sync_blt);
    rig.host.set("osc.Sync RP", c.sync_rp);
    rig.host.run(64);
    EXPECT_NEAR(rig.out("Mix out")[20], 4.0 + (16.0 - 4.0) * c.blend, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, OscillatorBlend,
                         ::testing::Values(BlendCase{2, 0.65, 0.5},  // "Sync 3" (2): m = 6.5, an even blend
                                           BlendCase{2, 0.75, 0.0},  // J = 1 at 0.55, 0 at 0.75
                                           BlendCase{2, 0.6, 0.75}, BlendCase{3, 0.7, 0.5},  // "Sync 2" (3)
                                           BlendCase{4, 0.55, 1.0},  // "Sync 1" (4): 0.55 .. 0.95
                                           BlendCase{4, 0.95, 0.0}, BlendCase{4, 0.75, 0.5},
                                           BlendCase{1, 0.6, 0.5},    // "Sync 4" (1): 0.55 .. 0.65
                                           BlendCase{1, 2.0, 0.0},    // m at most 10, J at least 0
                                           BlendCase{4, 0.5, 1.0},    // below 0.55: no blend
                                           BlendCase{0, 0.9, 1.0}));  // "Sync 0": no blend

TEST(OscillatorBlend, TheCopyRunsAtTheMastersIncrementFromPhaseZero) {
    SyncRig rig(phaseRamp, kTable3);
    rig.host.set("osc.Sync BLT", 4);
    rig.host.set("osc.Sync RP", 0.95);  // J = 0: the copy alone
    rig.host.run(300);
    for (int n = 0; n < 300; ++n) ASSERT_EQ(rig.out("Mix out")[n], rampRead(wrapInto(8.0 * (n + 1), kLow), kLow)) << n;
}

// The sub plays the master's table ("vh in") with the master's band fraction ("kw in"); a "vh in"
// that is no table base is bounded to the table it falls in, and the top table has none after it.
struct MasterTableCase {
    double vh_in;
    double kw_in;
    double expected;  // tables hold k + 1
};

class OscillatorMasterTable : public ::testing::TestWithParam<MasterTableCase> {};

TEST_P(OscillatorMasterTable, SubReadsTheMastersTable) {
    const MasterTableCase& c = GetParam();
    SyncRig rig(tableNumber, c.vh_in);
    rig.host.set("osc.kw in", c.kw_in);
    rig.host.set("osc.Mix Sub", 1.0);
    rig.host.set("osc.Interpolation lookup", 1);
    rig.host.run(64);
    EXPECT_NEAR(rig.out("Mix out")[20], c.expected, 1e-5) << c.vh_in;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, OscillatorMasterTable,
                         ::testing::Values(MasterTableCase{kTable3, 0.0, 4.0}, MasterTableCase{kTable3, 0.5, 4.5},
                                           MasterTableCase{4360 + 29 * 512, 0.5, 30.0},  // top table: nothing after it
                                           MasterTableCase{kTable3 + 100.5, 0.0, 4.0}, MasterTableCase{1e30, 0.0, 30.0},
                                           MasterTableCase{kInf, 0.0, 30.0}, MasterTableCase{-7.0, 0.0, 1.0},
                                           MasterTableCase{kNaN, 0.0, 1.0},
                                           MasterTableCase{0.0, 0.0, 16.0}));  // no master: own table

// The master's table base 4360 is table 0 at every quality; after the slave's quality changes, the
// sub's band crossfade must blend into the next table of the new length, not of the old one.
TEST(OscillatorMasterTable, AQualityChangeMovesTheSubsNextTableToTheNewLength) {
    OscRig rig(true, 44100, 3, tableNumber, 0.5);  // HI tables hold k + 1
    rig.host.set("osc.Wave Quality", 1);
    rig.host.at(100, "osc.Wave Quality", 3);
    rig.host.set("osc.Sync On", 1);
    rig.host.set("osc.vh in", 4360.0);
    rig.host.set("osc.Delta sync in", 8.0);
    rig.host.set("osc.kw in", 0.5);
    rig.host.set("osc.Mix Sub", 1.0);
    rig.host.set("osc.Interpolation lookup", 1);
    rig.host.run(200);
    EXPECT_NEAR(rig.out("Mix out")[50], 1.0, 1e-5) << "LOW: table 0 and 512 samples on, both in HI table 0";
    EXPECT_NEAR(rig.out("Mix out")[150], 1.5, 1e-5) << "HI: tables 0 and 1, half way";
}

TEST(OscillatorSync, SubRunsAtTheMastersIncrement) {
    SyncRig rig(phaseRamp, kTable3);
    rig.host.set("osc.Mix Sub", 1.0);
    rig.host.set("osc.Sub Pitch", -0.1);
    rig.host.run(300);
    for (int n = 0; n < 300; ++n) ASSERT_EQ(rig.out("Mix out")[n], rampRead(wrapInto(4.0 * (n + 1), kLow), kLow)) << n;
}

struct HostileCase {
    const char* pin;
    double value;
};

class OscillatorSyncHostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(OscillatorSyncHostileInput, ReadsStayInsideTheBlocks) {
    const HostileCase& c = GetParam();
    for (int soft : {0, 1}) {
        SyncRig rig(phaseRamp, kTable3);
        rig.host.set("osc.Soft Sync", soft);
        rig.host.set("osc.Sync BLT", 4);
        rig.host.set("osc.Sync RP", 0.7);
        rig.host.set("osc.Interpolation lookup", 1);
        rig.host.set("osc.Mix Sub", 0.5);
        rig.host.at(40, "osc.Sync in", 3.0);
        rig.host.at(50, std::string("osc.") + c.pin, c.value);
        rig.host.at(60, "osc.Sync in", 0.5);
        rig.host.run(300);
        for (int n = 0; n < 300; ++n) ASSERT_TRUE(std::isfinite(rig.out("Mix out")[n])) << c.pin << " n=" << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OscillatorSyncHostileInput,
                         ::testing::Values(HostileCase{"Sync in", kNaN}, HostileCase{"Sync in", kInf},
                                           HostileCase{"Sync in", -1e30}, HostileCase{"Delta sync in", 0.0},
                                           HostileCase{"Delta sync in", 1e-30}, HostileCase{"Delta sync in", kInf},
                                           HostileCase{"Delta sync in", kNaN}, HostileCase{"Delta sync in", -1e30},
                                           HostileCase{"vh in", kNaN}, HostileCase{"vh in", -kInf},
                                           HostileCase{"vh in", 4360 + 1e6}, HostileCase{"vh in", 1.0},
                                           HostileCase{"Sync RP", kNaN}, HostileCase{"Sync RP", kInf},
                                           HostileCase{"Volt in", kNaN}, HostileCase{"Sub Pitch", 0.1}),
                         [](const auto& case_info) { return std::to_string(case_info.index); });

}  // namespace
