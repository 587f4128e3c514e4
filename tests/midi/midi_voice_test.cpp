// "midi-voice": instances 0..N-1 on one MIDI source play N-voice polyphony — lowest free voice,
// note-offs and velocity-0 note-ons free the voice holding that note on that channel, All
// Notes Off frees all, a ninth note is dropped — and the channel filter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/api/host.h"
#include "tests/midi/render_rig.h"
#include "tests/midi/smf_bytes.h"

namespace vorlane::test::midi {
namespace {

using MidiVoice = RenderRig;

// 1000 ticks a quarter note of one second: one tick is one sample at 1000 Hz.
Track atSamples(const std::vector<std::pair<uint32_t, Bytes>>& timed) {
    Track track = {{0, tempo(1000000)}};
    uint32_t now = 0;
    for (const auto& [at, message] : timed) {
        track.emplace_back(at - now, message);
        now = at;
    }
    return track;
}

float pitchOf(int note) { return static_cast<float>(0.5 + (note - 69) / 120.0); }

TEST_F(MidiVoice, InstancesOnOneSourcePlayOneVoiceEach) {
    writeBytes(folder_ / "song.mid", smfBytes(0, 1000,
                                              {atSamples({{10, {0x90, 60, 127}},
                                                          {20, {0x90, 64, 64}},
                                                          {30, {0x91, 67, 100}},  // channel 2
                                                          {40, {0x80, 64, 0}},
                                                          {50, {0x90, 72, 1}},  // takes voice 1 again, the lowest free
                                                          {60, {0x80, 67, 0}},  // note 67 on the wrong channel: held on
                                                          {70, {0x90, 60, 0}},  // velocity 0 frees voice 0
                                                          {80, {0xB0, 123, 0}},  // All Notes Off
                                                          {100, {0x90, 40, 9}},
                                                          {101, {0x90, 41, 9}},
                                                          {102, {0x90, 42, 9}},
                                                          {103, {0x90, 43, 9}},
                                                          {104, {0x90, 44, 9}},
                                                          {105, {0x90, 45, 9}},
                                                          {106, {0x90, 46, 9}},
                                                          {107, {0x90, 47, 9}},
                                                          {108, {0x90, 48, 9}},  // a ninth note: dropped
                                                          {110, {0x80, 48, 0}},
                                                          {111, {0x80, 41, 0}}})}));
    host::HostOptions options;
    options.sample_rate = 1000.0;
    options.block_size = 16;
    host::Host host(options);
    host.add("mf", "midi-file");
    host.set("mf.File", (folder_ / "song.mid").string());
    const std::vector<std::string> voices = {"v0", "v1", "v2", "v7", "ch2"};
    for (const std::string& voice : voices) {
        host.add(voice, "midi-voice");
        host.connect("mf.Out", voice + ".MIDI In");
        for (const char* output : {".Pitch", ".Gate", ".Velocity"}) host.record(voice + output);
    }
    host.set("v1.Voice", 1);
    host.set("v2.Voice", 2);
    host.set("v7.Voice", 7);
    host.set("ch2.Channel", 1);  // MIDI channel 2: its own voice 0 holds note 67
    host.run(128);

    struct Expect {
        const char* voice;
        int at;
        float gate;
        int note;  // -1: pitch not checked
        int velocity;
    };
    const Expect expected[] = {
        {"v0", 0, 0, 69, 0},      {"v0", 9, 0, 69, 0},    {"v0", 10, 1, 60, 127}, {"v0", 69, 1, 60, 127},
        {"v0", 70, 0, 60, 127},   {"v1", 19, 0, 69, 0},   {"v1", 20, 1, 64, 64},  {"v1", 40, 0, 64, 64},
        {"v1", 50, 1, 72, 1},     {"v1", 79, 1, 72, 1},   {"v1", 80, 0, 72, 1},   {"v2", 30, 1, 67, 100},
        {"v2", 60, 1, 67, 100},   {"v2", 80, 0, 67, 100}, {"v0", 100, 1, 40, 9},  {"v1", 101, 1, 41, 9},
        {"v7", 106, 0, 69, 0},    {"v7", 107, 1, 47, 9},  {"v7", 127, 1, 47, 9},  {"v1", 110, 1, 41, 9},
        {"v1", 111, 0, 41, 9},    {"v0", 127, 1, 40, 9},  {"ch2", 29, 0, 69, 0},  {"ch2", 30, 1, 67, 100},
        {"ch2", 80, 1, 67, 100},  // All Notes Off came on channel 1
        {"ch2", 127, 1, 67, 100},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(testing::Message() << e.voice << " at " << e.at);
        const auto at = static_cast<std::size_t>(e.at);
        const std::string voice = e.voice;
        EXPECT_EQ(host.recorded(voice + ".Gate").at(at), e.gate);
        EXPECT_EQ(host.recorded(voice + ".Pitch").at(at), pitchOf(e.note));
        EXPECT_EQ(host.recorded(voice + ".Velocity").at(at), static_cast<float>(e.velocity / 127.0));
    }
    EXPECT_EQ(pitchOf(69), 0.5f);  // 5 V
    EXPECT_EQ(pitchOf(81), 0.6f);  // an octave up: 6 V
}

TEST_F(MidiVoice, ChannelAndVoiceOutsideTheirRangesAreABadPatch) {
    for (const char* pins :
         {R"("Channel": 16)", R"("Channel": -2)", R"("Voice": 8)", R"("Voice": -1)", R"("Voice": 1.5)"}) {
        SCOPED_TRACE(pins);
        const std::string refused = refusal(std::string(R"({ "duration": 1, "modules": [
            { "name": "v", "module": "midi-voice", "pins": { )") +
                                            pins + " } } ] }");
        EXPECT_NE(refused.find("pin \"v."), std::string::npos) << refused;
    }
}

}  // namespace
}  // namespace vorlane::test::midi
