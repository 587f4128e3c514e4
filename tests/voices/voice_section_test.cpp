// Voice sections through the host with the real plug-ins: a section plays as its copies written
// out would, sleeping voices are not called and wake at their note's sample with the "Voice"
// rise, notes in the block a voice falls asleep, the router's stealing, 64 voices, and patches
// refused with errors that name the voice's instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/api/host.h"
#include "host/patch/patch.h"
#include "host/patch/patch_build.h"
#include "host/text/host_error.h"

namespace vorlane::test {
namespace {

using nlohmann::json;
constexpr double kRate = 8000.0;
constexpr int kBlock = 64;

struct Note {
    int64_t at;
    std::vector<uint8_t> message;
};

std::vector<uint8_t> on(int note) { return {0x90, static_cast<uint8_t>(note), 100}; }
std::vector<uint8_t> off(int note) { return {0x80, static_cast<uint8_t>(note), 0}; }

// A voice of real plug-ins: a shared saw through the voice's filter (its cutoff the note's
// pitch) and "QZ MM" as the amplifier on an envelope of the note's gate. Filter first, its state
// runs on under the silent amplifier; amplifier first, the filter falls silent with its input.
json voiceModules() {
    return json::parse(R"([
        { "name": "flt", "module": "QZ-LPF over Vorlane", "pins": { "Mode": 12, "Res": 0.3 } },
        { "name": "env", "module": "envelope", "pins": { "Attack": 0.002, "Decay": 0.01, "Sustain": 0.5, "Release": 0.01 } },
        { "name": "amp", "module": "QZ MM", "pins": { "Mod On": 0 } } ])");
}

json sharedModules() {
    return json::parse(
        R"([ { "name": "src", "module": "signal", "pins": { "Shape": "saw", "Frequency": 110, "Level": 0.5 } } ])");
}

json basePatch() {
    json patch = {{"sample_rate", kRate}, {"block_size", kBlock}, {"duration", 1.0}, {"outputs", json::object()}};
    patch["modules"] = sharedModules();
    return patch;
}

std::vector<std::pair<std::string, std::string>> voiceWires(bool filter_first) {
    if (filter_first)
        return {{"src.Out", "flt.In"},
                {"note.Pitch", "flt.Cutoff"},
                {"flt.Out", "amp.In"},
                {"note.Gate", "env.Gate"},
                {"env.Out", "amp.Val"}};
    return {{"src.Out", "amp.In"},
            {"note.Pitch", "flt.Cutoff"},
            {"amp.Output", "flt.In"},
            {"note.Gate", "env.Gate"},
            {"env.Out", "amp.Val"}};
}

json sectionPatch(int count, bool voice_pin, bool filter_first = true) {
    json patch = basePatch();
    json wires = json::array();
    for (const auto& [from, to] : voiceWires(filter_first)) wires.push_back({from, to});
    if (voice_pin) wires.push_back({"note.Active", "flt.Voice"});
    patch["voice"] = {{"count", count},
                      {"modules", voiceModules()},
                      {"connections", wires},
                      {"sums", {{"Out", filter_first ? "amp.Output" : "flt.Out"}}}};
    patch["events"] = json::array();
    return patch;
}

// The same voices written out, each following a midi-voice.
json copiesPatch(int count, bool filter_first) {
    json patch = basePatch();
    patch["connections"] = json::array();
    for (int v = 0; v < count; ++v) {
        const std::string k = std::to_string(v);
        patch["modules"].push_back({{"name", "mv" + k}, {"module", "midi-voice"}, {"pins", {{"Voice", v}}}});
        for (json module : voiceModules()) {
            module["name"] = module["name"].get<std::string>() + k;
            patch["modules"].push_back(module);
        }
        for (auto [from, to] : voiceWires(filter_first)) {
            for (std::string* end : {&from, &to}) {
                const std::size_t dot = end->find('.');
                const std::string instance = end->substr(0, dot);
                if (instance == "note")
                    *end = "mv" + k + end->substr(dot);
                else if (instance != "src")
                    *end = instance + k + end->substr(dot);
            }
            patch["connections"].push_back({from, to});
        }
    }
    return patch;
}

void build(const json& document, host::Host& host) { host::buildPatch(host::parsePatch(document, "."), host); }

host::HostOptions options() {
    host::HostOptions result;
    result.sample_rate = kRate;
    result.block_size = kBlock;
    return result;
}

// A section built from a patch, its notes sent to "voice.MIDI In".
struct Section {
    explicit Section(int count, const std::vector<Note>& notes, bool voice_pin = true, bool filter_first = true) {
        json patch = sectionPatch(count, voice_pin, filter_first);
        for (const Note& note : notes)
            patch["events"].push_back(
                {{"time", static_cast<double>(note.at) / kRate}, {"pin", "voice.MIDI In"}, {"value", note.message}});
        build(patch, host);
        host.record("voice.Out");
        for (int v = 1; v <= count; ++v) host.record("voice.note[" + std::to_string(v) + "].Active");
    }
    const std::vector<float>& out() { return host.recorded("voice.Out"); }
    const std::vector<float>& active(int voice) {
        return host.recorded("voice.note[" + std::to_string(voice) + "].Active");
    }
    int64_t calls(int voice) { return host.instance("voice.flt[" + std::to_string(voice) + "]").processCalls(); }
    host::VoiceSection& section() { return host.voices("voice"); }

    host::Host host{options()};
};

// The first sample at or after `from` where `samples` is not `value`, or its size.
std::size_t firstOther(const std::vector<float>& samples, float value, std::size_t from = 0) {
    for (std::size_t i = from; i < samples.size(); ++i)
        if (samples[i] != value) return i;
    return samples.size();
}

// Amplifier first: a voice's filter falls silent with its input and restarts with it, written
// out or in a section, so the two agree sample for sample though the section's voices sleep.
TEST(VoiceSection, PlaysAsItsCopiesWrittenOut) {
    // Voice 1 plays, sleeps after its release and wakes for a second note held to the end;
    // voice 2 plays and sleeps; voices 3 and 4 never play.
    const std::vector<Note> notes = {{100, on(60)}, {130, on(64)}, {700, off(60)}, {1500, off(64)}, {2500, on(67)}};
    const int count = 4;
    Section section(count, notes, false, false);

    host::Host copies(options());
    json written = copiesPatch(count, false);
    written["events"] = json::array();
    for (const Note& note : notes)
        for (int v = 0; v < count; ++v)
            written["events"].push_back({{"time", static_cast<double>(note.at) / kRate},
                                         {"pin", "mv" + std::to_string(v) + ".MIDI In"},
                                         {"value", note.message}});
    build(written, copies);
    for (int v = 0; v < count; ++v) copies.record("flt" + std::to_string(v) + ".Out");

    section.host.run(2496);
    copies.run(2496);
    EXPECT_EQ(section.section().awakeCount(), 0) << "asleep between the notes";
    section.host.run(4000 - 2496);
    copies.run(4000 - 2496);
    const std::vector<float>& out = section.out();
    ASSERT_EQ(out.size(), 4000u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = copies.recorded("flt0.Out")[i];
        for (int v = 1; v < count; ++v) sum += copies.recorded("flt" + std::to_string(v) + ".Out")[i];
        ASSERT_EQ(out[i], sum) << "sample " << i;
    }
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f);
    EXPECT_TRUE(section.section().awake(0)) << "the held note's voice";
    EXPECT_FALSE(section.section().awake(1)) << "released and silent";
    EXPECT_FALSE(section.section().awake(3)) << "never used";
}

TEST(VoiceSection, SleepingVoiceIsNotCalledAndWakesAtItsNote) {
    const int64_t wake_at = 3000 + 17;
    Section section(2, {{10, on(60)}, {200, off(60)}, {wake_at, on(72)}});
    section.host.run(2048);
    // Voice 1: "Active" from its note until the block after its release fell silent.
    const std::vector<float>& active = section.active(1);
    EXPECT_EQ(firstOther(active, 0.0f), 10u);
    const std::size_t fall = firstOther(active, 1.0f, 10);
    EXPECT_EQ(fall % kBlock, 0u);
    EXPECT_GT(fall, 200u);
    EXPECT_LT(fall, 2048u - kBlock);
    EXPECT_FALSE(section.section().awake(0));
    EXPECT_FALSE(section.section().awake(1)) << "never played: slept after the first block";
    EXPECT_EQ(section.host.status("voice.Out"), 0) << "all asleep: the sum is static";

    // Asleep up to the block of the next note: not called at all.
    const int64_t calls_1 = section.calls(1);
    const int64_t calls_2 = section.calls(2);
    section.host.run(wake_at / kBlock * kBlock - 2048);
    EXPECT_EQ(section.calls(1), calls_1);
    EXPECT_EQ(section.calls(2), calls_2);
    section.host.run(4096 - wake_at / kBlock * kBlock);
    EXPECT_GT(section.calls(1), calls_1);
    EXPECT_EQ(section.calls(2), calls_2);
    EXPECT_EQ(firstOther(active, 0.0f, fall), static_cast<std::size_t>(wake_at)) << "Active rises at the note";
    EXPECT_EQ(section.host.status("voice.Out"), 2);

    // The "Voice" rise restarted the filter: from the note on, the voice sounds as a voice that
    // never played before.
    Section fresh(2, {{wake_at, on(72)}});
    fresh.host.run(4096);
    for (std::size_t i = static_cast<std::size_t>(wake_at); i < 4096; ++i)
        ASSERT_EQ(section.out()[i], fresh.out()[i]) << "sample " << i;
}

// Values sent to a sleeping voice's instances wait, one per pin (the latest), and arrive when it
// wakes; an awake voice takes each at its sample.
TEST(VoiceSection, EventsWaitMergedWhileAsleep) {
    Section section(2, {{10, on(60)}});
    section.host.run(256);
    ASSERT_FALSE(section.section().awake(1));
    host::Instance& sleeper = section.host.instance("voice.env[2]");
    for (int i = 1; i <= 20; ++i) {
        section.host.set("voice.env.Release", 0.01 * i);
        section.host.run(kBlock);
    }
    EXPECT_EQ(sleeper.queuedEvents(), 1u);
    EXPECT_EQ(section.host.instance("voice.env[1]").queuedEvents(), 0u);
    EXPECT_EQ(section.host.value("voice.env[1].Release").number, 0.2);
    EXPECT_NE(section.host.value("voice.env[2].Release").number, 0.2) << "not delivered while asleep";
    section.host.at(section.host.clock() + 5, "voice.MIDI In", host::PinValue{0.0, {}, on(64)});
    section.host.run(kBlock);
    EXPECT_TRUE(section.section().awake(1));
    EXPECT_EQ(sleeper.queuedEvents(), 0u);
    EXPECT_EQ(section.host.value("voice.env[2].Release").number, 0.2);
}

// Voice 1 released early, so that its "Active" falls at the start of block 10; a note there.
TEST(VoiceSection, NoteInTheBlockWhereTheVoiceFallsAsleep) {
    Section probe(1, {{10, on(60)}, {100, off(60)}});
    probe.host.run(2048);
    const std::size_t fall = firstOther(probe.active(1), 1.0f, 10);
    ASSERT_LT(fall, 2048u);
    for (const int offset : {0, 5, kBlock - 1}) {
        const int64_t note_at = static_cast<int64_t>(fall) + offset;
        Section section(1, {{10, on(60)}, {100, off(60)}, {note_at, on(67)}});
        section.host.run(2048);
        const std::vector<float>& active = section.active(1);
        EXPECT_EQ(firstOther(active, 1.0f, 10), offset == 0 ? 2048u : fall) << "offset " << offset;
        if (offset > 0) {
            EXPECT_EQ(firstOther(active, 0.0f, fall), static_cast<std::size_t>(note_at)) << offset;
        }
        EXPECT_TRUE(section.section().awake(0)) << "offset " << offset;
    }
}

// The router steals the oldest note: its note-off and the new note-on come at one sample, so the
// voice's gate never drops and "Active" stays up; a voice retaken in its release does not restart.
TEST(VoiceSection, RouterStealsFromBusyAndReleasingVoices) {
    json patch = sectionPatch(2, true);
    patch["modules"].push_back(
        {{"name", "router"}, {"module", "QZ-MOD VORLANE"}, {"pins", {{"Voices", 2}, {"Steal", 1}}}});
    patch["connections"] = json::array({{"router.MIDI Out", "voice.MIDI In"}});
    const std::vector<Note> notes = {{10, on(60)},
                                     {20, on(64)},
                                     {300, on(67)},  // steals 60's voice
                                     {600, off(64)},
                                     {650, on(69)}};  // voice 2 in its release
    for (const Note& note : notes)
        patch["events"].push_back(
            {{"time", static_cast<double>(note.at) / kRate}, {"pin", "router.MIDI In"}, {"value", note.message}});
    host::Host host(options());
    build(patch, host);
    for (const char* pin : {"voice.note[1].Gate", "voice.note[1].Pitch", "voice.note[1].Active", "voice.note[2].Gate",
                            "voice.note[2].Pitch", "voice.note[2].Active"})
        host.record(pin);
    host.run(1024);
    const auto& gate1 = host.recorded("voice.note[1].Gate");
    EXPECT_EQ(firstOther(gate1, 1.0f, 10), 1024u) << "voice 1 held from 10 to the end";
    EXPECT_EQ(host.recorded("voice.note[1].Pitch")[299], static_cast<float>(0.5 + (60 - 69) / 120.0));
    EXPECT_EQ(host.recorded("voice.note[1].Pitch")[300], static_cast<float>(0.5 + (67 - 69) / 120.0));
    const auto& gate2 = host.recorded("voice.note[2].Gate");
    EXPECT_EQ(firstOther(gate2, 1.0f, 20), 600u);
    EXPECT_EQ(firstOther(gate2, 0.0f, 600), 650u);
    EXPECT_EQ(firstOther(host.recorded("voice.note[2].Active"), 1.0f, 20), 1024u) << "no fall, no second rise";
}

TEST(VoiceSection, SixtyFourVoices) {
    std::vector<Note> notes;
    for (int v = 0; v < 65; ++v) notes.push_back({10 + v, on(30 + v)});  // the 65th is dropped
    for (int v = 0; v < 65; ++v) notes.push_back({1000 + v, off(30 + v)});
    Section section(64, notes);
    section.host.run(1000);
    EXPECT_EQ(section.section().awakeCount(), 64);
    for (int v = 1; v <= 64; ++v) EXPECT_EQ(section.active(v)[999], 1.0f) << "voice " << v;
    section.host.run(3000);
    EXPECT_EQ(section.section().awakeCount(), 0);
    EXPECT_EQ(section.host.status("voice.Out"), 0);
    const std::vector<float>& out = section.out();
    EXPECT_TRUE(std::all_of(out.end() - kBlock, out.end(), [](float x) { return x == 0.0f; }));
}

std::string refusal(const json& patch) {
    try {
        host::Host host(options());
        build(patch, host);
    } catch (const host::HostError& problem) {
        return problem.what();
    }
    return "";
}

TEST(VoiceSection, BadSectionsAreRefusedNamingTheCulprit) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"no note source", [](json&) {}, "voice section \"voice\": nothing reaches \"voice.MIDI In\""},
        {"unknown pin of a voice's instance",
         [](json& p) {
             p["voice"]["connections"].push_back({"flt.Outt", "amp.Mod"});
         },
         "instance \"voice.flt\" (QZ-LPF over Vorlane) has no pin \"Outt\" (did you mean \"Out\"?)"},
        {"input outside the voice",
         [](json& p) {
             p["voice"]["connections"].push_back({"flt.Out", "src.Level"});
         },
         "\"src.Level\" names no instance of voice section \"voice\""},
        {"bad pin value", [](json& p) { p["voice"]["modules"][0]["pins"]["Mode"] = "LPX"; }, "pin \"voice.flt.Mode\""},
        {"sum of no audio output", [](json& p) { p["voice"]["sums"]["Gate"] = "env.Gate"; },
         "sum \"voice.Gate\": \"voice.env.Gate\" is not an audio output"},
    };
    for (const Case& c : cases) {
        json patch = sectionPatch(2, true);
        c.change(patch);
        const std::string message = refusal(patch);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
    }
    json bad_count = sectionPatch(2, true);
    bad_count["voice"]["count"] = 65;
    EXPECT_NE(refusal(bad_count).find("voice.count must be a whole number from 1 to 64"), std::string::npos);

    // Outputs name one copy; the voice's name alone reaches every copy and is refused there.
    host::Host host(options());
    json patch = sectionPatch(2, true);
    patch["events"].push_back({{"time", 0.1}, {"pin", "voice.MIDI In"}, {"value", on(60)}});
    build(patch, host);
    EXPECT_NO_THROW(host.record("voice.amp[2].Output"));
    try {
        host.record("voice.amp.Output");
        ADD_FAILURE() << "a pin of every voice recorded";
    } catch (const host::HostError& problem) {
        EXPECT_NE(std::string(problem.what()).find("name one copy (\"voice.amp[1].Output\")"), std::string::npos)
            << problem.what();
    }
}

}  // namespace
}  // namespace vorlane::test
