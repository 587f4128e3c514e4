// Input status, sleep and reset: silence announced and slept through, resets on a rising Voice
// and on a Mode change while streaming, the routine kept for an out-of-range Mode.
#include <gtest/gtest.h>

#include "tests/filter/filter_rig.h"

namespace {

using vorlane::test::filter::FilterRig;
using vorlane::test::filter::ReferenceEvent;

// The host, the tone in moving() and the reference run all take this one rate. A rig built at
// another would be compared with coefficients for the wrong rate.
constexpr double kRate = 48000;
// The event times in these tests are not multiples of 512, so each change lands inside a block:
// 3000 = 5 · 512 + 440.
constexpr int kBlock = 512;

// The three controls drift at different speeds and stay within 0…1 (Cutoff 0.15…0.75, Res
// 0.25…0.95), so a reset made at the wrong sample meets other control values than the reference's.
vorlane::test::filter::Signals moving(std::size_t length) {
    return vorlane::test::filter::makeSignals(
        length,
        [](std::size_t n) {
            return vorlane::test::filter::sineAt(330.0, kRate, n, 0.6) + (n % 300 < 150 ? 0.1f : -0.1f);
        },
        [](std::size_t n) { return 0.45f + 0.3f * std::sin(static_cast<float>(n) * 0.0011f); },
        [](std::size_t n) { return 0.6f + 0.35f * std::sin(static_cast<float>(n) * 0.0007f); },
        [](std::size_t n) { return 0.5f + 0.5f * std::sin(static_cast<float>(n) * 0.0013f); });
}

// Needs a rig at kRate whose filter is named "f"; `mode` is the mode at the start. Events must be
// in ascending order, because referenceRun waits for each one's sample before it looks at the
// next. A full match makes firstDifference return the size.
void expectEqualToReference(FilterRig& rig, int mode, const std::vector<ReferenceEvent>& events) {
    const auto expected = vorlane::test::filter::referenceRun(rig.signals, mode, static_cast<float>(kRate), events);
    const auto& got = rig.out("f");
    const std::size_t at = vorlane::test::filter::firstDifference(got, expected);
    EXPECT_EQ(at, got.size()) << vorlane::test::filter_reference::kModeNames[static_cast<std::size_t>(mode)]
                              << ": sample " << at;
}

TEST(FilterStatus, ASilentInputIsAnnouncedWrittenAsZerosForOneBlockThenSleptThrough) {
    vorlane::host::Host host(vorlane::test::filter::hostAt(kRate, kBlock));
    host.add("f", vorlane::test::filter::kModule);
    host.set("f.Mode", 12);
    host.record("f.Out");
    host.run(kBlock);
    EXPECT_EQ(host.status("f.Out"), 1);
    EXPECT_TRUE(host.instance("f").sleeping());
    // An unchanged call count over four more blocks shows that the module is really skipped, not
    // just writing zeros.
    const int64_t calls = host.instance("f").processCalls();
    host.run(4 * kBlock);
    EXPECT_EQ(host.instance("f").processCalls(), calls);
    for (float v : host.recorded("f.Out")) ASSERT_EQ(v, 0.0f);
}

TEST(FilterStatus, AnInputThatStopsAtZeroGoesSilentAndToSleep) {
    FilterRig rig(moving(3000), kRate, kBlock);
    rig.addFilter("f", vorlane::test::filter_reference::kHq);
    // This run ends exactly with the signals' last sample, so the output still counts as
    // streaming; the three blocks after it lie past their end.
    rig.host.run(3000);
    EXPECT_EQ(rig.host.status("f.Out"), 2);
    rig.host.run(3 * kBlock);
    EXPECT_EQ(rig.host.status("f.Out"), 1);
    EXPECT_TRUE(rig.host.instance("f").sleeping());
    const auto& out = rig.out("f");
    for (std::size_t n = 3000; n < out.size(); ++n) ASSERT_EQ(out[n], 0.0f) << n;
}

TEST(FilterStatus, AStaticNonzeroInputAtOpenChoosesNothingAndAnnouncesNothing) {
    vorlane::host::Host host(vorlane::test::filter::hostAt(kRate, kBlock));
    host.add("f", vorlane::test::filter::kModule);
    host.set("f.Mode", 1);
    // The value is set on the pin with no source connected, so In is nonzero but never streams.
    host.set("f.In", 0.5);
    host.record("f.Out");
    host.run(2 * kBlock);
    EXPECT_EQ(host.status("f.Out"), 0);
    EXPECT_FALSE(host.instance("f").sleeping());
    for (float v : host.recorded("f.Out")) ASSERT_EQ(v, 0.0f);
}

// Voice rising from 0 resets; falling, or rising from a positive value, does not.
TEST(FilterStatus, ARisingVoiceResetsTheFilter) {
    for (int mode : {vorlane::test::filter_reference::kHq, vorlane::test::filter_reference::kMg,
                     vorlane::test::filter_reference::kSvLp, vorlane::test::filter_reference::kSynthi}) {
        FilterRig rig(moving(12000), kRate, kBlock);
        rig.addFilter("f", mode);
        // 0 → 0.5 resets and 0.5 → 0.8 does not. The fall to 0 at 6100 does not either, but it
        // lets the 0.7 at 8777 count as a rise, which leaves two events for the reference.
        rig.host.at(3000, "f.Voice", 0.5);
        rig.host.at(5000, "f.Voice", 0.8);
        rig.host.at(6100, "f.Voice", 0.0);
        rig.host.at(8777, "f.Voice", 0.7);
        rig.run();
        expectEqualToReference(rig, mode, {{3000, -1}, {8777, -1}});
    }
}

// While In streams, a Mode change resets and runs the new routine from that sample on; a value
// outside the list resets and keeps the routine.
TEST(FilterStatus, AModeChangeWhileStreamingResetsAndSwitchesRoutine) {
    FilterRig rig(moving(12000), kRate, kBlock);
    rig.addFilter("f", vorlane::test::filter_reference::kLP12);
    rig.host.at(4000, "f.Mode", vorlane::test::filter_reference::kBP12a);
    // 40 and -3 miss the list 0…31 on either side. BP12a runs on through both, so the reference
    // gets resets with -1, which keeps its mode.
    rig.host.at(7000, "f.Mode", 40);
    rig.host.at(9100, "f.Mode", -3);
    rig.host.at(10000, "f.Mode", vorlane::test::filter_reference::kVcs3);
    rig.run();
    expectEqualToReference(rig, vorlane::test::filter_reference::kLP12,
                           {{4000, vorlane::test::filter_reference::kBP12a},
                            {7000, -1},
                            {9100, -1},
                            {10000, vorlane::test::filter_reference::kVcs3}});
}

TEST(FilterStatus, AnOutOfRangeModeBeforeAnyValidOneBypasses) {
    FilterRig rig(moving(3000), kRate, kBlock);
    // 32 is the first value past the last mode, 31. With no earlier routine to keep, the output
    // must equal In bit for bit.
    rig.addFilter("f", 32);
    rig.run();
    EXPECT_EQ(vorlane::test::filter::firstDifference(rig.out("f"), rig.signals.in), rig.signals.size());
}

}  // namespace
