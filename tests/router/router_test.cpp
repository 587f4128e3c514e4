// "QZ-MOD VORLANE" through the host: voice limits, round robin, stealing by rank, copy mode,
// velocity-0 note-ons, All Notes Off and its filter, resets on settings, Enable and Channel.
// Every message is checked with the step (sample time) that caused it.
#include <gtest/gtest.h>

#include "tests/router/router_rig.h"

namespace vorlane::router_test {
namespace {

using Sents = std::vector<Sent>;

TEST(Router, VoiceLimitDropsTheNewNoteAndItsNoteOff) {
    const Sents sent =
        route({{"Voices", 2}, {"Steal", 0}}, {on(60), on(62), on(64), off(64), off(60), on(64), off(62, 0)});
    EXPECT_EQ(sent, (Sents{{0, on(60)}, {1, on(62)}, {4, off(60)}, {5, on(64)}, {6, off(62, 0)}}));
}

TEST(Router, SystemExclusiveMessagesAreIgnored) {
    Bytes long_one(200, 0x10);
    long_one.front() = 0xF0;
    long_one.back() = 0xF7;
    const Sents sent = route({{"Voices", 2}}, {on(60), long_one, Bytes{0xF0, 0x7E, 0x01, 0xF7}, off(60)});
    EXPECT_EQ(sent, (Sents{{0, on(60)}, {3, off(60)}}));
}

TEST(Router, VoicesAboveEightCountAsEight) {
    std::vector<Step> steps;
    for (int note = 60; note < 69; ++note) steps.emplace_back(on(note));
    steps.emplace_back(off(68));
    const Sents sent = route({{"Voices", 12}, {"Steal", 0}}, steps);
    ASSERT_EQ(sent.size(), 8u);  // the ninth note and its note-off are dropped
    EXPECT_EQ(sent.back(), (Sent{7, on(67)}));
}

TEST(Router, NoVoicesForwardNoNoteButAllNotesOffInEveryMode) {
    struct Case {
        int mode, voices;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, -3}, Case{1, -1}, Case{2, 8}, Case{-1, 8}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " voices " << c.voices);
        const Sents sent =
            route({{"Mode", c.mode}, {"Voices", c.voices}}, {on(60), on(61, 0), off(60), allNotesOff(4)});
        EXPECT_EQ(sent, (Sents{{3, allNotesOff(4)}}));
    }
}

TEST(Router, VelocityZeroNoteOnsAndNoteOffsOnlyForHeldNotes) {
    const Sents sent = route({}, {on(60, 100, 4), on(61, 0, 4), off(62, 10, 4), on(60, 0, 4), on(60, 0, 4),
                                  on(62, 90, 4), off(62, 33, 4), off(62, 33, 4)});
    EXPECT_EQ(sent, (Sents{{0, on(60, 100, 4)}, {3, on(60, 0, 4)}, {5, on(62, 90, 4)}, {6, off(62, 33, 4)}}));
}

TEST(Router, CopyModeRepeatsNotesOnTheFirstChannels) {
    struct Case {
        int voices, copies;
    };
    for (const Case c : {Case{5, 3}, Case{2, 2}, Case{1, 1}, Case{12, 3}}) {
        SCOPED_TRACE(testing::Message() << "voices " << c.voices);
        // The voice table is not used: more notes than voices, note-offs for notes never held.
        const std::vector<Step> steps = {on(60, 100, 9),     on(61, 100, 9),      off(62, 20, 9),
                                         on(60, 0, 9),       Bytes{0xB9, 7, 100},  // volume: not forwarded
                                         Bytes{0xE9, 0, 64},                       // pitch bend: not forwarded
                                         allNotesOff(9)};
        Sents want;
        for (int step : {0, 1, 2, 3})
            for (int channel = 0; channel < c.copies; ++channel) {
                Bytes copy = steps[static_cast<std::size_t>(step)].midi;
                copy[0] = static_cast<uint8_t>((copy[0] & 0xF0) | channel);
                want.push_back({step, copy});
            }
        want.push_back({6, allNotesOff(9)});
        EXPECT_EQ(route({{"Mode", 1}, {"Voices", c.voices}}, steps), want);
    }
}

// k notes played and released one after another, then a note held across All Notes Off: its
// note-off still goes out only if the held note sits on voice 6 or 7.
TEST(Router, RoundRobinOrderSeenThroughTheVoicesAllNotesOffKeeps) {
    struct Case {
        int voices, rotate, released;
        bool held_voice_kept;
    };
    const Case cases[] = {
        {8, 1, 5, false}, {8, 1, 6, true},  {8, 1, 7, true},  {8, 1, 8, false},  // wraps after voice 7
        {8, 1, 14, true}, {7, 1, 6, true},  {7, 1, 7, false},                    // wraps after Voices - 1
        {8, 0, 6, false}, {8, 2, 7, false},                                      // lowest free voice: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "voices " << c.voices << " rotate " << c.rotate << " released "
                                        << c.released);
        std::vector<Step> steps;
        for (int i = 0; i < c.released; ++i) {
            steps.emplace_back(on(40 + i));
            steps.emplace_back(off(40 + i));
        }
        steps.emplace_back(on(90));
        steps.emplace_back(allNotesOff());
        steps.emplace_back(off(90));
        const Sents sent = route({{"Voices", c.voices}, {"Rotate", c.rotate}}, steps);
        const int last = static_cast<int>(steps.size()) - 1;
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(2 * c.released + 2 + (c.held_voice_kept ? 1 : 0)));
        EXPECT_EQ(sent.back() == (Sent{last, off(90)}), c.held_voice_kept);
    }
}

// Round robin searches from the voice after the last one chosen, skipping held voices.
TEST(Router, RoundRobinSkipsHeldVoices) {
    std::vector<Step> steps = {on(30)};  // voice 0, held
    for (int i = 0; i < 5; ++i) {        // voices 1..5
        steps.emplace_back(on(40 + i));
        steps.emplace_back(off(40 + i));
    }
    steps.emplace_back(on(50));  // voice 6
    steps.emplace_back(on(51));  // voice 7
    steps.emplace_back(on(52));  // from voice 0 again: 0 is held, so voice 1
    steps.emplace_back(allNotesOff());
    for (int note : {30, 50, 51, 52}) steps.emplace_back(off(note));
    const Sents sent = route({{"Rotate", 1}}, steps);
    ASSERT_GE(sent.size(), 4u);
    const Sents tail(sent.end() - 4, sent.end());
    EXPECT_EQ(tail, (Sents{{13, on(52)}, {14, allNotesOff()}, {16, off(50)}, {17, off(51)}}));
}

struct StealCase {
    const char* name;
    std::map<std::string, int> settings;
    std::vector<Step> steps;
    Sents sent;
};

class Stealing : public testing::TestWithParam<StealCase> {};

TEST_P(Stealing, ReleasesByRankOrDrops) { EXPECT_EQ(route(GetParam().settings, GetParam().steps), GetParam().sent); }

INSTANTIATE_TEST_SUITE_P(Router, Stealing,
                         testing::Values(
                             // The newest (rank 2) makes room, released as a velocity-0 note-on; C takes rank 2 and
                             // is the next to go.
                             StealCase{"NewestGoes",
                                       {{"Voices", 2}, {"Steal", 2}},
                                       {on(60), on(62), on(64), on(65), off(60), off(62), off(65)},
                                       {{0, on(60)},
                                        {1, on(62)},
                                        {2, on(62, 0)},
                                        {2, on(64)},
                                        {3, on(64, 0)},
                                        {3, on(65)},
                                        {4, off(60)},
                                        {6, off(65)}}},
                             // The oldest (rank 1) makes room; every rank then drops by one, so B and C share rank 1
                             // and the next note releases both, in voice order (C took voice 0).
                             StealCase{"OldestGoesAndRanksFallTogether",
                                       {{"Voices", 2}, {"Steal", 1}},
                                       {on(60), on(62), on(64), on(65), off(65)},
                                       {{0, on(60)},
                                        {1, on(62)},
                                        {2, on(60, 0)},
                                        {2, on(64)},
                                        {3, on(64, 0)},
                                        {3, on(62, 0)},
                                        {3, on(65)},
                                        {4, off(65)}}},
                             // A note-off does not renumber: B and C both hold rank 2, no voice has rank 1, so D is
                             // dropped and so is its note-off.
                             StealCase{
                                 "OldestWithoutRankOneDrops",
                                 {{"Voices", 2}, {"Steal", 1}},
                                 {on(60), on(62), off(60), on(64), on(65), off(65), off(62), off(64)},
                                 {{0, on(60)}, {1, on(62)}, {2, off(60)}, {3, on(64)}, {6, off(62)}, {7, off(64)}}},
                             // E (voice 0) and D (voice 2) both hold rank 3: F releases both, in voice order.
                             StealCase{"NewestReleasesEveryVoiceOfTopRank",
                                       {{"Voices", 3}, {"Steal", 2}},
                                       {on(60), on(62), on(64), off(64), on(65), off(60), on(67), on(69)},
                                       {{0, on(60)},
                                        {1, on(62)},
                                        {2, on(64)},
                                        {3, off(64)},
                                        {4, on(65)},
                                        {5, off(60)},
                                        {6, on(67)},
                                        {7, on(67, 0)},
                                        {7, on(65, 0)},
                                        {7, on(69)}}},
                             // Any other Steal value drops the new note.
                             StealCase{"OtherValuesDrop",
                                       {{"Voices", 1}, {"Steal", 3}},
                                       {on(60), on(62), off(62), off(60)},
                                       {{0, on(60)}, {3, off(60)}}}),
                         [](const testing::TestParamInfo<StealCase>& param) { return param.param.name; });

TEST(Router, AllNotesOffLeavesVoicesSixAndSevenHeld) {
    for (int voices : {8, 12}) {
        SCOPED_TRACE(testing::Message() << "voices " << voices);
        std::vector<Step> steps;
        for (int note = 60; note < 68; ++note) steps.emplace_back(on(note, 100, 2));
        steps.emplace_back(allNotesOff(2));
        for (int note = 60; note < 68; ++note) steps.emplace_back(off(note, 64, 2));
        const Sents sent = route({{"Voices", voices}}, steps);
        ASSERT_EQ(sent.size(), 11u);
        EXPECT_EQ(sent[8], (Sent{8, allNotesOff(2)}));
        EXPECT_EQ(sent[9], (Sent{15, off(66, 64, 2)}));
        EXPECT_EQ(sent[10], (Sent{16, off(67, 64, 2)}));
    }
}

TEST(Router, AllNotesOffFilter) {
    struct Case {
        int controller_filter, filtered_controller;
        bool handled;
    };
    for (const Case c :
         {Case{0, 123, true}, Case{1, 123, false}, Case{1, 64, true}, Case{2, 64, false}, Case{-1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "filter " << c.controller_filter << " controller " << c.filtered_controller);
        const Sents sent =
            route({{"Controller Filter", c.controller_filter}, {"Filtered Controller", c.filtered_controller}},
                  {on(60), allNotesOff(), off(60), Bytes{0xB0, 64, 127}});
        const Sents handled = {{0, on(60)}, {1, allNotesOff()}};
        const Sents ignored = {{0, on(60)}, {2, off(60)}};
        EXPECT_EQ(sent, c.handled ? handled : ignored);
    }
}

// An event on any setting, even with the value the pin already holds, frees every voice and
// sends All Notes Off on channel 1, whatever the channel; the first values send nothing.
TEST(Router, EverySettingResets) {
    const std::map<std::string, int> first = {
        {"Mode", 0},   {"Voices", 4}, {"Rotate", 1}, {"Steal", 1}, {"Filtered Controller", 7}, {"Controller Filter", 0},
        {"Channel", 3}};
    for (const auto& [pin, value] : first) {
        SCOPED_TRACE(pin);
        const Sents sent =
            route(first, {on(60, 100, 3), on(62, 100, 3), set(pin, value), off(60, 64, 3), off(62, 64, 3)});
        EXPECT_EQ(sent, (Sents{{0, on(60, 100, 3)}, {1, on(62, 100, 3)}, {2, allNotesOff(0)}}));
    }
    // Settings that arrive together reset once.
    const Sents together = route({}, {on(60), Step({{"Voices", 3}, {"Steal", 2}, {"Channel", -1}}), off(60)});
    EXPECT_EQ(together, (Sents{{0, on(60)}, {1, allNotesOff()}}));
}

TEST(Router, EnableZeroResetsOtherValuesOnlyBlock) {
    // 0 resets and blocks; 1 sends nothing and routes again.
    EXPECT_EQ(route({}, {on(60), set("Enable", 0), on(62), off(62), set("Enable", 1), off(60), on(64)}),
              (Sents{{0, on(60)}, {1, allNotesOff()}, {6, on(64)}}));
    // 2 blocks without a reset: the held note's note-off still goes out once enabled again.
    EXPECT_EQ(route({}, {on(60), set("Enable", 2), off(60), on(62), set("Enable", 1), off(60)}),
              (Sents{{0, on(60)}, {5, off(60)}}));
}

TEST(Router, ChannelFilter) {
    struct Case {
        int channel, message_channel;
        bool routed;
    };
    for (const Case c : {Case{2, 0, false}, Case{2, 2, true}, Case{-1, 9, true}, Case{0, 0, true}, Case{16, 0, false},
                         Case{-2, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " message on " << c.message_channel);
        const int ch = c.message_channel;
        const Sents sent = route({{"Channel", c.channel}}, {on(60, 100, ch), allNotesOff(ch), on(61, 100, ch)});
        EXPECT_EQ(sent, c.routed ? (Sents{{0, on(60, 100, ch)}, {1, allNotesOff(ch)}, {2, on(61, 100, ch)}}) : Sents{});
    }
}

}  // namespace
}  // namespace vorlane::router_test
