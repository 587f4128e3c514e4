// The instrument through lilv: described as an instrument with a MIDI input, a stereo output
// and the bundled patch's controls, and playing a MIDI sequence exactly as `vorlane render`
// plays the bundled patch with the same messages as events, at the same block size.
#include <gtest/gtest.h>

#include <lv2/midi/midi.h>
#include <lv2/units/units.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "tests/lv2/lilv_rig.h"
#include "tests/lv2/render_reference.h"
#include "tests/lv2/synth_rig.h"

namespace vorlane::test::lv2 {
namespace {

// Chords of up to five notes, messages inside and across blocks, note-offs and a velocity-0 note-on.
std::vector<Message> melody(double rate) {
    auto at = [rate](double seconds) { return static_cast<int64_t>(seconds * rate); };
    return {
        {at(0.010), {0x90, 60, 100}}, {at(0.010), {0x90, 64, 90}},  {at(0.0503), {0x90, 67, 80}},
        {at(0.120), {0x90, 72, 110}}, {at(0.1507), {0x90, 76, 70}}, {at(0.200), {0x80, 60, 0}},
        {at(0.230), {0x90, 64, 0}},   {at(0.260), {0x90, 55, 127}}, {at(0.330), {0x80, 67, 0}},
        {at(0.380), {0x80, 72, 0}},   {at(0.381), {0x80, 76, 0}},   {at(0.400), {0x80, 55, 0}},
    };
}

TEST(Synth, PlaysAMidiSequenceAsVorlaneRenderPlaysTheBundledPatch) {
    struct Case {
        double rate;
        int block;
    };
    for (const Case c : {Case{48000.0, 256}, Case{44100.0, 100}}) {
        SCOPED_TRACE(c.block);
        World world;
        SynthRun synth(world, c.rate, c.block);
        const std::vector<Message> messages = melody(c.rate);
        const auto samples = static_cast<int64_t>(0.5 * c.rate);
        // Cutoff (4.5 V), mode and wave (now mostly the square) change at the start of this run call.
        const int64_t change_block = 30;
        const auto [left, right] = synth.play(messages, samples, [&](int64_t b) {
            if (b != change_block) return;
            synth.control("cutoff") = 311.12698f;
            synth.control("filter_mode") = 21.0f;
            synth.control("wave") = 2.5f;
        });

        // The same patch for `vorlane render`, its relative paths kept by a link to the wave set.
        TempFolder folder("vorlane-synth");
        std::filesystem::create_directory_symlink(std::string(VORLANE_LV2_BUNDLE) + "/waves", folder / "waves");
        nlohmann::json patch =
            nlohmann::json::parse(std::ifstream(std::string(VORLANE_LV2_BUNDLE) + "/vorlane-synth.json"));
        patch["sample_rate"] = c.rate;
        patch["block_size"] = c.block;
        patch["duration"] = static_cast<double>(samples) / c.rate;
        nlohmann::json events = nlohmann::json::array();
        for (const Message& m : messages)
            for (const nlohmann::json& input : patch["lv2"]["midi_in"])
                events.push_back({{"time", static_cast<double>(m.at) / c.rate},
                                  {"pin", input},
                                  {"value", nlohmann::json::array({m.bytes[0], m.bytes[1], m.bytes[2]})}});
        const double change_time = static_cast<double>(change_block * c.block) / c.rate;
        for (const nlohmann::json& pin : patch["lv2"]["controls"][0]["pins"])
            events.push_back({{"time", change_time}, {"pin", pin}, {"value", cutoffVolts(311.12698f)}});
        for (const nlohmann::json& pin : patch["lv2"]["controls"][2]["pins"])
            events.push_back({{"time", change_time}, {"pin", pin}, {"value", 21}});
        for (const nlohmann::json& pin : patch["lv2"]["controls"][5]["pins"])
            events.push_back({{"time", change_time}, {"pin", pin}, {"value", patchValue(2.5f, true)}});
        patch["events"] = events;
        patch["outputs"]["wav"][0]["file"] = (folder / "voices.wav").string();
        std::ofstream(folder / "synth.json") << patch.dump(1);
        const std::string command = std::string("'") + VORLANE_BINARY + "' --plugin-dir '" + VORLANE_LV2_BUNDLE +
                                    "/modules' render -q '" + (folder / "synth.json").string() + "'";
        ASSERT_EQ(runCommand(command), 0) << command;

        // The voices' channels summed in the order the patch lists them, as the plug-in sums.
        SF_INFO format{};
        SNDFILE* sound = sf_open((folder / "voices.wav").c_str(), SFM_READ, &format);
        ASSERT_NE(sound, nullptr);
        std::vector<float> frames(static_cast<std::size_t>(format.frames * format.channels));
        sf_readf_float(sound, frames.data(), format.frames);
        sf_close(sound);
        ASSERT_EQ(format.frames, samples);
        std::vector<float> mixed(static_cast<std::size_t>(format.frames));
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            float sum = frames[i * static_cast<std::size_t>(format.channels)];
            for (int ch = 1; ch < format.channels; ++ch)
                sum += frames[i * static_cast<std::size_t>(format.channels) + static_cast<std::size_t>(ch)];
            mixed[i] = sum;
        }

        std::size_t differing = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i) differing += left[i] != mixed[i] || right[i] != mixed[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        // It sounds while notes are held, below clipping, and falls silent before the first note.
        float peak = 0.0f;
        for (const float s : left) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LT(peak, 1.0f);
        EXPECT_EQ(left[static_cast<std::size_t>(messages.front().at) - 1], 0.0f);
    }
}

// The router ignores system exclusive; carried to it, short or long, at the notes' samples or
// more at once than the plug-in keeps room for (those are dropped), it changes nothing.
TEST(Synth, SystemExclusiveMessagesChangeNothingInThePlaying) {
    World world;
    const std::vector<Message> plain = melody(48000.0);
    std::vector<Message> with_sysex = plain;
    for (std::size_t i = 0; i < plain.size(); ++i)
        with_sysex.push_back({plain[i].at, {}, sysex(i % 2 == 0 ? 5 : 3000)});
    for (int i = 0; i < 12; ++i) with_sysex.push_back({plain[3].at + 1, {}, sysex(100)});
    std::stable_sort(with_sysex.begin(), with_sysex.end(),
                     [](const Message& a, const Message& b) { return a.at < b.at; });
    const auto samples = static_cast<int64_t>(0.5 * 48000.0);
    SynthRun first(world, 48000.0, 256);
    SynthRun second(world, 48000.0, 256);
    const auto played = first.play(plain, samples, [](int64_t) {});
    const auto played_with_sysex = second.play(with_sysex, samples, [](int64_t) {});
    EXPECT_EQ(played.first, played_with_sysex.first);
    EXPECT_EQ(played.second, played_with_sysex.second);
}

// Once the last voice's release has ended the outputs are silent in runs of every length:
// a run shorter than the block, as the voices fall asleep, must not leave the end of an
// earlier block to sound in the longer runs after it.
TEST(Synth, FallsSilentAfterTheReleaseWhateverTheRunLengths) {
    World world;
    SynthRun synth(world, 44100.0, 256);
    const std::vector<Message> chord{{0, {0x90, 60, 100}}, {0, {0x90, 67, 100}}};
    synth.runWith(chord, 256);
    for (int run = 0; run < 20; ++run) synth.runSilently(256);
    const std::vector<Message> release{{0, {0x80, 60, 0}}, {0, {0x80, 67, 0}}};
    synth.runWith(release, 256);
    // Runs of 175 samples while the release (0.25 s) ends and the voices fall asleep, then
    // whole blocks: 0.6 s later nothing may sound.
    for (int run = 0; run < 100; ++run) synth.runSilently(175);
    float late_peak = 0.0f;
    for (int run = 0; run < 20; ++run) {
        synth.runSilently(256);
        for (const float s : synth.left()) late_peak = std::max(late_peak, std::abs(s));
    }
    EXPECT_EQ(late_peak, 0.0f);
}

TEST(Synth, IsDescribedAsAnInstrumentWithTheBundledPatchsControls) {
    World world;
    const LilvPlugin* plugin = world.plugin(kSynthUri);
    ASSERT_TRUE(lilv_plugin_verify(plugin));
    LilvNode* name = lilv_plugin_get_name(plugin);
    EXPECT_STREQ(lilv_node_as_string(name), "Vorlane Synth");
    lilv_node_free(name);
    EXPECT_TRUE(lilv_world_ask(world.get(), lilv_plugin_get_uri(plugin), world.uri(LILV_NS_RDF "type"),
                               world.uri(LV2_CORE__InstrumentPlugin)));
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, world.uri(LV2_ATOM__AtomPort), world.uri(LV2_CORE__InputPort),
                                                 nullptr),
              1u);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, world.uri(LV2_CORE__AudioPort),
                                                 world.uri(LV2_CORE__OutputPort), nullptr),
              2u);
    LilvNode* midi_symbol = lilv_new_string(world.get(), "midi_in");
    const LilvPort* midi = lilv_plugin_get_port_by_symbol(plugin, midi_symbol);
    lilv_node_free(midi_symbol);
    ASSERT_NE(midi, nullptr);
    EXPECT_TRUE(lilv_port_supports_event(plugin, midi, world.uri(LV2_MIDI__MidiEvent)));

    // The controls the patch declares, in its order, with their ranges.
    const std::vector<std::string> expected{"cutoff", "resonance", "filter_mode", "drive", "level", "wave"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<uint32_t>(3 + i));
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), expected[i]);
    }
    LilvNode* mode_symbol = lilv_new_string(world.get(), "filter_mode");
    const LilvPort* mode = lilv_plugin_get_port_by_symbol(plugin, mode_symbol);
    lilv_node_free(mode_symbol);
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, mode);
    EXPECT_EQ(lilv_scale_points_size(points), 32u);
    lilv_scale_points_free(points);

    // Standard units where one exists; the sounds as the Sound port's scale points.
    const std::pair<const char*, const char*> units[] = {{"cutoff", LV2_UNITS__hz},
                                                         {"level", LV2_UNITS__db},
                                                         {"master", LV2_UNITS__db},
                                                         {"attack", LV2_UNITS__s},
                                                         {"release", LV2_UNITS__s},
                                                         {"velocity_cutoff", LV2_UNITS__oct},
                                                         {"bend_range", LV2_UNITS__semitone12TET}};
    for (const auto& [symbol, unit] : units) {
        SCOPED_TRACE(symbol);
        LilvNode* wanted = lilv_new_string(world.get(), symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, wanted);
        lilv_node_free(wanted);
        ASSERT_NE(port, nullptr);
        LilvNode* found = lilv_port_get(plugin, port, world.uri(LV2_UNITS__unit));
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(lilv_node_as_uri(found), unit);
        lilv_node_free(found);
    }
    LilvNode* sound_symbol = lilv_new_string(world.get(), "sound");
    const LilvPort* sound = lilv_plugin_get_port_by_symbol(plugin, sound_symbol);
    lilv_node_free(sound_symbol);
    ASSERT_NE(sound, nullptr);
    LilvScalePoints* sounds = lilv_port_get_scale_points(plugin, sound);
    EXPECT_EQ(lilv_scale_points_size(sounds), 13u);  // the patch's own and the twelve designs
    lilv_scale_points_free(sounds);
}

}  // namespace
}  // namespace vorlane::test::lv2
