// "QZ-MOD KBD" and "QZ MM": their formulas on streaming inputs, the worked values, and the
// status rules that choose between computing and a computed tail before sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/modulation/mod_rig.h"

namespace {

using vorlane::test::modulation::Expect;
using vorlane::test::modulation::Feed;
using vorlane::test::modulation::Fixed;
using vorlane::test::modulation::kBlock;
using vorlane::test::modulation::ModRig;

// The expected vectors below have this length, so each test that uses them runs the host for
// exactly this many samples.
constexpr std::size_t kRun = 4 * kBlock;

// ---- QZ-MOD KBD ----

// e = ((Pitch In + Note·0.1)·(Kbd Val·20) − 1)·d + 1 in 0 … 1, d = |Kbd Val| in 1e-7 … 1.
float keyboard(float pitch, int note, float kbd) {
    // The floor keeps d above zero: with kbd 0 the result is 1 − 1e-7, not exactly 1. The sign of
    // kbd is dropped only here; the slope in the next line keeps it, and also keeps values beyond
    // ±1.
    const float d = std::min(std::max(std::fabs(kbd), 1e-7f), 1.0f);
    // With d = 1 the −1 and +1 cancel, leaving (pitch + note·0.1)·20·kbd; a smaller d pulls the
    // result towards 1. Keep the order of the float operations, since one test compares these
    // results with ASSERT_EQ.
    const float e = ((pitch + static_cast<float>(note) * 0.1f) * (kbd * 20.0f) - 1.0f) * d + 1.0f;
    return std::min(std::max(e, 0.0f), 1.0f);
}

std::vector<float> expectedKeyboard(const ModRig& rig, int note) {
    const std::vector<float> pitch = rig.input("Pitch In", kRun);
    const std::vector<float> kbd = rig.input("Kbd Val", kRun);
    const std::vector<float> mod = rig.input("mod", kRun);
    std::vector<float> out(kRun);
    for (std::size_t n = 0; n < kRun; ++n) out[n] = mod[n] * keyboard(pitch[n], note, kbd[n]);
    return out;
}

// The sine on "Kbd Val" has an amplitude of 1.5, so the run covers negative values and the range
// where d is capped at 1 while the slope keeps growing.
TEST(ModKbd, StreamingInputsAtEveryNote) {
    for (int note = 0; note >= -8; --note) {
        ModRig rig("QZ-MOD KBD", {"Out"},
                   {{"Pitch In", "saw", 13, 0.9}, {"Kbd Val", "sine", 7, 1.5}, {"mod", "noise", 1, 0.8}},
                   {{"Note", static_cast<double>(note)}});
        rig.host.run(kRun);
        SCOPED_TRACE(note);
        vorlane::test::modulation::expectBehaviour(rig, "Out", Expect::kStreams, expectedKeyboard(rig, note));
    }
}

struct KbdValue {
    int note;
    float kbd, pitch;
    float e;  // the factor Out/mod
};

// A-2 (offset 0) at 0.025: e = 0.5; A3 (offset −0.5) at 0.5: e = 0; "Kbd Val" 0: e = 1 (to 1e-7).
TEST(ModKbd, WorkedValues) {
    // The last case reaches the upper clamp: (0.3 − 0.2)·20 = 2, which is limited to 1.
    for (const KbdValue& v : {KbdValue{0, 1.0f, 0.025f, 0.5f}, KbdValue{-5, 1.0f, 0.5f, 0.0f},
                              KbdValue{-5, 0.0f, 0.3f, 1.0f}, KbdValue{-2, 1.0f, 0.3f, 1.0f}}) {
        ModRig rig("QZ-MOD KBD", {"Out"}, {{"mod", "noise", 1, 1}},
                   {{"Note", static_cast<double>(v.note)}, {"Kbd Val", v.kbd}, {"Pitch In", v.pitch}});
        rig.host.run(kBlock);
        const std::vector<float> mod = rig.input("mod", kBlock);
        for (std::size_t n = 0; n < 100; ++n) ASSERT_NEAR(rig.out("Out")[n], v.e * mod[n], 1e-6) << v.note << " " << n;
    }
}

// "Pitch In" keeps streaming here, yet a tail is expected, for a static "mod" of 0.6 as well as of
// 0. "Note" is left unset, so the expected −5 relies on the pin's default.
TEST(ModKbd, ModStaticRunsATailThenSleeps) {
    for (double mod : {0.0, 0.6}) {
        ModRig rig("QZ-MOD KBD", {"Out"}, {{"Pitch In", "saw", 13, 0.9}}, {{"mod", mod}, {"Kbd Val", 1}});
        rig.host.run(kRun);
        SCOPED_TRACE(mod);
        vorlane::test::modulation::expectBehaviour(rig, "Out", Expect::kTail, expectedKeyboard(rig, -5));
    }
}

TEST(ModKbd, NoteChangeWhileStreamingTakesEffectAtTheEvent) {
    ModRig rig("QZ-MOD KBD", {"Out"}, {{"Pitch In", "saw", 13, 0.9}, {"mod", "noise", 1, 1}},
               {{"Note", 0}, {"Kbd Val", 0.3}});
    rig.host.at(500, "m.Note", -8);
    rig.host.run(kRun);
    // Each output sample depends only on the inputs at that sample, so two full runs of expected
    // values can be joined at sample 500, the first to use the new note.
    const std::vector<float> before = expectedKeyboard(rig, 0);
    const std::vector<float> after = expectedKeyboard(rig, -8);
    for (std::size_t n = 0; n < kRun; ++n) ASSERT_EQ(rig.out("Out")[n], n < 500 ? before[n] : after[n]) << n;
}

// ---- QZ MM ----

std::vector<float> expectedMultiply(const ModRig& rig) {
    const std::vector<float> in = rig.input("In", kRun);
    const std::vector<float> val = rig.input("Val", kRun);
    const std::vector<float> mod = rig.input("Mod", kRun, 1.0);
    const std::vector<float> on = rig.input("Mod On", kRun);
    std::vector<float> out(kRun);
    // "Mod On" crossfades between the plain and the modulated product: with Val·In = 0.8, Mod =
    // 0.5 and Mod On = 0.5 the result is 0.4 + 0.2 = 0.6.
    for (std::size_t n = 0; n < kRun; ++n)
        out[n] = (1.0f - on[n]) * (val[n] * in[n]) + on[n] * (mod[n] * val[n] * in[n]);
    return out;
}

using MmCase = vorlane::test::modulation::BehaviourCase;

class Multiplier : public ::testing::TestWithParam<MmCase> {};

TEST_P(Multiplier, ComputesOrRunsATailBeforeSleep) {
    const MmCase& c = GetParam();
    ModRig rig("QZ MM", {"Output"}, c.feeds, c.fixed);
    rig.host.run(kRun);
    vorlane::test::modulation::expectBehaviour(rig, "Output", c.expect, expectedMultiply(rig));
}

// A static "In", or "Val" left at 0, leads to a tail even while other pins stream; a static "Mod"
// or "Mod On" does not. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Multiplier,
    ::testing::Values(
        MmCase{"AllStreaming",
               {{"In", "noise", 1, 1}, {"Val", "saw", 9, 0.8}, {"Mod", "sine", 31, 1.2}, {"Mod On", "square", 17, 0.6}},
               {},
               Expect::kStreams},
        MmCase{"ModOff", {{"In", "noise", 1, 1}, {"Mod", "sine", 31, 1.2}}, {{"Val", 0.7}}, Expect::kStreams},
        MmCase{"ModOnHalf", {{"In", "noise", 1, 1}}, {{"Val", 0.7}, {"Mod On", 1}, {"Mod", 0.5}}, Expect::kStreams},
        MmCase{"ValStaticZero", {{"In", "noise", 1, 1}, {"Mod", "sine", 31, 1.2}}, {{"Mod On", 1}}, Expect::kTail},
        MmCase{"InStatic", {{"Mod", "sine", 31, 1.2}}, {{"In", 0.5}, {"Val", 0.7}, {"Mod On", 1}}, Expect::kTail},
        // An envelope on "Val" that starts at 0 is not read as "Val held at 0".
        MmCase{"ValStreamingFromZero", {{"In", "noise", 1, 1}, {"Val", "sine", 5, 1}}, {}, Expect::kStreams}),
    [](const auto& test) { return std::string(test.param.name); });

// "Mod On" 0: Val·In; "Mod On" 1 with Mod 0.5: 0.5·Val·In.
TEST(Multiplier, WorkedValues) {
    // "Mod On" is not set before sample 400, so the first half relies on it starting at 0.
    ModRig rig("QZ MM", {"Output"}, {{"In", "noise", 1, 1}}, {{"Val", 0.8}, {"Mod", 0.5}});
    rig.host.at(400, "m.Mod On", 1.0);
    rig.host.run(800);
    const std::vector<float> in = rig.input("In", 800);
    // Exact equality holds because the unused side of the crossfade adds zero and 0.5f * 0.8f *
    // in[n] multiplies in the same order as expectedMultiply.
    for (std::size_t n = 0; n < 800; ++n)
        ASSERT_EQ(rig.out("Output")[n], n < 400 ? 0.8f * in[n] : 0.5f * 0.8f * in[n]) << n;
}

}  // namespace
