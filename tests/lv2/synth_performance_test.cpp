// Vorlane Synth as a musician plays it, through lilv: the bundle's presets (each a sound with its
// own wave, loaded by the worker), velocity, pitch bend and its range, the mod wheel, the
// sustain pedal and the envelope's times change the sound as their names say, and the levels
// stay where a mixer expects them.
#include <gtest/gtest.h>

#include <lv2/presets/presets.h>

#include <cmath>

#include "tests/hosts/sound_checks.h"
#include "tests/lv2/lilv_rig.h"
#include "tests/lv2/synth_rig.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::lv2 {
namespace {

using hosts::brightness;
using hosts::cents;
using hosts::peakDb;
using hosts::pitchHz;
using hosts::rmsDb;

constexpr double kRate = 48000.0;
// Loops that count runs measure time in these steps: one run is about 5.3 ms at 48 kHz, so 20 runs
// are 5120 samples.
constexpr int kBlock = 256;

// Drops the fraction instead of rounding; 0.5 s becomes sample 24000.
int64_t at(double seconds) { return static_cast<int64_t>(seconds * kRate); }
// Equal temperament around key 69 at 440 Hz: key 57, an octave lower, gives 440 x 2^-1 = 220 Hz.
double keyHz(int key) { return 440.0 * std::exp2((key - 69) / 12.0); }
// A view into `x`, not a copy, so the vector must outlive it; a temporary passed inside a larger
// expression lasts just to the end of that expression. `x` must hold at least at(to) samples,
// since subspan does not check. From 0.25 to 0.45 s it covers samples 12000 to 21600.
std::span<const float> part(const std::vector<float>& x, double from, double to) {
    return std::span(x).subspan(static_cast<std::size_t>(at(from)), static_cast<std::size_t>(at(to) - at(from)));
}

struct Preset {
    std::string label;
    std::vector<std::pair<std::string, float>> values;
};

// The synth's presets as lilv finds them: label and port values.
std::vector<Preset> bundlePresets(World& world) {
    const LilvPlugin* plugin = world.plugin(kSynthUri);
    LilvNodes* related = lilv_plugin_get_related(plugin, world.uri(LV2_PRESETS__Preset));
    std::vector<Preset> all;
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* node = lilv_nodes_get(related, i);
        // A preset's label and port values usually sit in its own data file, which lilv does not
        // read until the resource is loaded; the lookups below depend on this coming first.
        lilv_world_load_resource(world.get(), node);
        Preset preset;
        LilvNode* label = lilv_world_get(world.get(), node, world.uri(LILV_NS_RDFS "label"), nullptr);
        preset.label = label != nullptr ? lilv_node_as_string(label) : "";
        lilv_node_free(label);
        // Each node found here stands for one port setting and carries a symbol and a value of its
        // own.
        LilvNodes* ports = lilv_world_find_nodes(world.get(), node, world.uri(LV2_CORE__port), nullptr);
        LILV_FOREACH(nodes, p, ports) {
            const LilvNode* port = lilv_nodes_get(ports, p);
            LilvNode* symbol = lilv_world_get(world.get(), port, world.uri(LV2_CORE__symbol), nullptr);
            LilvNode* value = lilv_world_get(world.get(), port, world.uri(LV2_PRESETS__value), nullptr);
            // An entry without both a symbol and a value is skipped, so a preset may hold fewer
            // values than the synth has ports; those ports then keep what they had.
            if (symbol != nullptr && value != nullptr)
                preset.values.emplace_back(lilv_node_as_string(symbol), lilv_node_as_float(value));
            // lilv_world_get hands over a new node that the caller frees, so both go here, whether
            // or not the pair was used; the symbol's text has been copied by then.
            lilv_node_free(symbol);
            lilv_node_free(value);
        }
        lilv_nodes_free(ports);
        all.push_back(std::move(preset));
    }
    lilv_nodes_free(related);
    return all;
}

// Plays `messages` for `seconds`; `set` changes ports before the first run; a few silent runs
// first give the worker time to load a new sound.
template <typename Set>
std::vector<float> play(World& world, const std::vector<Message>& messages, double seconds, Set set) {
    // A new instance for each call, so no held note or port value carries over from one recording
    // to the next; only the world is shared.
    SynthRun synth(world, kRate, kBlock);
    set(synth);
    // These runs come after `set`, so a sound chosen there is already requested when they start.
    // They last 1024 samples, about 21 ms, and their output is not part of the result.
    for (int i = 0; i < 4; ++i) synth.runSilently(kBlock);
    return synth.play(messages, at(seconds), [](int64_t) {}).first;
}
std::vector<float> play(World& world, const std::vector<Message>& messages, double seconds) {
    return play(world, messages, seconds, [](SynthRun&) {});
}

// Note-on (0x90) comes before note-off (0x80) in the list. Tests that insert a message between the
// two at begin() + 1 rely on that order.
std::vector<Message> note(int key, int velocity, double on, double off) {
    return {{at(on), {0x90, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)}},
            {at(off), {0x80, static_cast<uint8_t>(key), 0}}};
}

// Eight keys start on the same sample, 480, so that their peaks can pile up. There is no note-off:
// the keys stay down to the end of the recording.
std::vector<Message> chord(int velocity) {
    std::vector<Message> messages;
    for (const int key : {48, 52, 55, 60, 64, 67, 72, 76})
        messages.push_back({at(0.01), {0x90, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)}});
    return messages;
}

TEST(SynthPresets, EachPresetLoadsItsSoundAndPlaysTheNoteAtItsPitch) {
    World world;
    const std::vector<Preset> presets = bundlePresets(world);
    // An assertion, not an expectation: with an empty list the loop below would check nothing and
    // pass.
    ASSERT_GE(presets.size(), 12u);
    std::vector<std::string> labels;
    for (const Preset& preset : presets) labels.push_back(preset.label);
    for (const char* name : {"Bass", "Lead", "Pad", "Pluck", "Organ", "Bell"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;

    // The same note for the same time with the ports untouched, so a difference from a preset's
    // output comes from the preset's values.
    const std::vector<float> plain = play(world, note(57, 100, 0.0, 0.5), 0.5);
    for (const Preset& preset : presets) {
        SCOPED_TRACE(preset.label);
        const auto apply = [&](SynthRun& synth) {
            for (const auto& [symbol, value] : preset.values) synth.setPort(symbol, value);
        };
        const std::vector<float> out = play(world, note(57, 100, 0.0, 0.5), 0.5, apply);
        EXPECT_TRUE(hosts::allFinite(out));
        // Presets sit as the defaults do: one note near -18 dBFS, a full chord below clipping.
        const double peak = peakDb(out);
        EXPECT_GT(peak, -21.0);
        EXPECT_LT(peak, -15.0);
        EXPECT_LT(peakDb(play(world, chord(127), 2.0, apply)), 0.0);
        // The segment where every preset sounds: past the pad's attack, before the pluck fades.
        const std::span<const float> held = part(out, 0.25, 0.45);
        // Ten cents is a tenth of a semitone, about 1.3 Hz at 220 Hz.
        EXPECT_NEAR(cents(pitchHz(held, kRate), keyHz(57)), 0.0, 10.0);
        EXPECT_NE(out, plain);  // its own wave and settings
    }
}

TEST(SynthPresets, ANewSoundTakesOverAfterTheWorkerWhileTheOldOnePlaysOn) {
    World world;
    // Two instances get the same messages in runs of the same length and differ in the `sound`
    // port alone, so `kept` shows what `changed` would have played without the new sound.
    SynthRun changed(world, kRate, kBlock);
    SynthRun kept(world, kRate, kBlock);
    const Message on{0, {0x90, 57, 100}};
    changed.runWith(std::span(&on, 1), kBlock);
    kept.runWith(std::span(&on, 1), kBlock);
    for (int i = 0; i < 10; ++i) {
        changed.runSilently(kBlock);
        kept.runSilently(kBlock);
    }
    // The run that sees the new sound still plays the old one; the worker builds the new one.
    changed.setPort("sound", 1.0f);
    // The worker is driven by hand here: it is serviced only after the comparison, which keeps the
    // new sound from arriving before the old one has been checked.
    changed.runAlone({}, kBlock);
    kept.runAlone({}, kBlock);
    EXPECT_EQ(changed.left(), kept.left());
    changed.serviceWorker();
    // From the next run on the new wave plays the note still held.
    std::vector<float> later;
    for (int i = 0; i < 20; ++i) {
        changed.runSilently(kBlock);
        kept.runSilently(kBlock);
        later.insert(later.end(), changed.left().begin(), changed.left().end());
    }
    // Compares the last of the 20 runs, well after the change.
    EXPECT_NE(changed.left(), kept.left());
    // Skipping 2048 of the 5120 samples leaves the changeover out of the measurement; the 3072
    // that remain are 64 ms, about 14 periods at 220 Hz.
    EXPECT_NEAR(cents(pitchHz(std::span(later).subspan(2048), kRate), keyHz(57)), 0.0, 10.0);
    EXPECT_GT(rmsDb(std::span(later).subspan(2048)), -40.0);
}

// A note the pedal holds when the new sound takes over goes on sounding in it, until the pedal rises.
TEST(SynthPresets, ANotePedalHoldsSoundsOnInTheNewSound) {
    World world;
    SynthRun synth(world, kRate, kBlock);
    // The pedal goes down ahead of the note on the same sample, and the key rises at sample 128 of
    // the same run. When the sound changes after that run, the pedal alone holds the note.
    const std::array<Message, 3> pedalled{{{0, {0xB0, 64, 127}}, {0, {0x90, 57, 100}}, {kBlock / 2, {0x80, 57, 0}}}};
    synth.runWith(pedalled, kBlock);
    synth.setPort("sound", 4.0f);  // Pluck's wave
    std::vector<float> held;
    for (int i = 0; i < 40; ++i) {
        synth.runSilently(kBlock);
        held.insert(held.end(), synth.left().begin(), synth.left().end());
    }
    // Only the second half of the 10240 samples counts, so sound left from before the change
    // cannot satisfy the check.
    EXPECT_GT(rmsDb(std::span(held).subspan(held.size() / 2)), -40.0);
    const Message up{0, {0xB0, 64, 0}};
    synth.runWith(std::span(&up, 1), kBlock);
    std::vector<float> released;
    // 100 runs are about 0.53 s, time for the release to end before the last 4096 samples are
    // checked for silence.
    for (int i = 0; i < 100; ++i) {
        synth.runSilently(kBlock);
        released.insert(released.end(), synth.left().begin(), synth.left().end());
    }
    EXPECT_LT(peakDb(std::span(released).subspan(released.size() - 4096)), -100.0);
}

// A sound whose wave file is gone is refused in words naming it (standard error, for a host
// without a log), and the sound before plays on.
TEST(SynthPresets, ASoundThatCannotLoadIsRefusedAndTheOldOnePlaysOn) {
    TempFolder folder("vorlane-lv2-no-bass");
    const std::filesystem::path copy = folder / "vorlane.lv2";
    // The wave is deleted from a private copy, because the other tests load the bundle itself. The
    // copy has to be recursive to include the waves folder.
    std::filesystem::copy(VORLANE_LV2_BUNDLE, copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "waves" / "osc-med" / "osc-saw-20.qzw");
    World world(copy.string());
    SynthRun synth(world, kRate, kBlock);
    const Message on{0, {0x90, 57, 100}};
    synth.runWith(std::span(&on, 1), kBlock);
    synth.setPort("sound", 1.0f);  // Bass
    // Capture starts before the runs that let the worker try the load, so its message is caught;
    // the output must be fetched again before another capture can start.
    testing::internal::CaptureStderr();
    std::vector<float> after;
    for (int i = 0; i < 20; ++i) {
        synth.runSilently(kBlock);
        after.insert(after.end(), synth.left().begin(), synth.left().end());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("sound \"Bass\""), std::string::npos) << said;
    EXPECT_NE(said.find("osc-saw-20.qzw"), std::string::npos) << said;
    // One line in 20 runs: the refusal is not repeated while the port still asks for the missing
    // sound.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NEAR(cents(pitchHz(after, kRate), keyHz(57)), 0.0, 10.0);
    EXPECT_GT(rmsDb(after), -40.0);
}

TEST(SynthControls, VelocityScalesTheLevelAndBrightensWhereAsked) {
    World world;
    const double loud = rmsDb(part(play(world, note(60, 127, 0.0, 0.4), 0.4), 0.2, 0.4));
    // At velocity 32 the factor is 0.5 + 0.5 x 32/127 = 0.626, and at 127 it is 1, so the expected
    // gap is about 4.1 dB.
    const double soft = rmsDb(part(play(world, note(60, 32, 0.0, 0.4), 0.4), 0.2, 0.4));
    // "Velocity to Level" 0.5: the level is 1 - 0.5 + 0.5 x velocity.
    EXPECT_NEAR(loud - soft, 20.0 * std::log10(1.0 / (0.5 + 0.5 * 32.0 / 127.0)), 0.5);
    const auto bright = [&](int velocity) {
        return brightness(part(play(world, note(48, velocity, 0.0, 0.4), 0.4,
                                    [](SynthRun& s) {
                                        // The low cutoff leaves the velocity room to open the
                                        // filter, and with the velocity's effect on the level at 0
                                        // the two notes differ in brightness rather than loudness.
                                        s.setPort("velocity_cutoff", 3.0f);
                                        s.setPort("velocity_level", 0.0f);
                                        s.setPort("cutoff", 220.0f);
                                    }),
                               0.2, 0.4));
    };
    EXPECT_GT(bright(127), 1.3 * bright(32));
}

TEST(SynthControls, PitchBendMovesThePitchByItsRange) {
    World world;
    for (const float range : {2.0f, 7.0f, 0.0f}) {
        SCOPED_TRACE(range);
        std::vector<Message> messages = note(57, 100, 0.0, 0.6);
        // Goes between note-on and note-off to keep the list in time order. The two 7-bit halves
        // make 16383, which is 8191 above the centre of 8192.
        messages.insert(messages.begin() + 1, Message{at(0.2), {0xE0, 0x7F, 0x7F}});  // full up
        const std::vector<float> out = play(world, messages, 0.6, [&](SynthRun& s) { s.setPort("bend_range", range); });
        EXPECT_NEAR(cents(pitchHz(part(out, 0.05, 0.19), kRate), keyHz(57)), 0.0, 10.0);
        // Full up falls one step short of the whole range: 2 semitones give 199.98 cents, and a
        // range of 0 leaves the pitch where it was.
        const double up = 100.0 * static_cast<double>(range) * 8191.0 / 8192.0;
        EXPECT_NEAR(cents(pitchHz(part(out, 0.3, 0.55), kRate), keyHz(57)), up, 10.0);
    }
}

TEST(SynthControls, TheModWheelAddsVibratoOrOpensTheFilter) {
    World world;
    std::vector<Message> messages = note(57, 100, 0.0, 1.0);
    messages.insert(messages.begin(), Message{0, {0xB0, 1, 127}});
    // Measures the pitch in overlapping windows of 60 ms, 40 ms apart, and returns the distance in
    // cents between the highest and the lowest. The last window ends at 0.94 s, inside the
    // one-second recording.
    const auto swing = [&](const std::vector<float>& out) {
        double low = 1e9, high = -1e9;
        for (double t = 0.2; t < 0.9; t += 0.04) {
            const double hz = pitchHz(part(out, t, t + 0.06), kRate);
            EXPECT_GT(hz, 0.0) << t;
            const double c = cents(hz, keyHz(57));
            low = std::min(low, c);
            high = std::max(high, c);
        }
        return high - low;
    };
    EXPECT_GT(swing(play(world, messages, 1.0, [](SynthRun& s) { s.setPort("wheel_vibrato", 1.0f); })), 60.0);
    EXPECT_LT(swing(play(world, messages, 1.0, [](SynthRun& s) { s.setPort("wheel_vibrato", 0.0f); })), 10.0);
    const auto bright = [&](float amount) {
        return brightness(part(play(world, messages, 1.0,
                                    [&](SynthRun& s) {
                                        // Vibrato is off in both recordings, so the wheel's effect
                                        // on the cutoff is the only thing that differs.
                                        s.setPort("wheel_vibrato", 0.0f);
                                        s.setPort("cutoff", 220.0f);
                                        s.setPort("wheel_cutoff", amount);
                                    }),
                               0.3, 0.9));
    };
    EXPECT_GT(bright(3.0f), 1.3 * bright(0.0f));
}

TEST(SynthControls, TheSustainPedalHoldsReleasedNotesUntilItRises) {
    World world;
    // The key is up from 0.3 s and the pedal from 1.0 s, so the window from 0.8 to 0.95 s hears
    // the pedal alone.
    const std::vector<Message> messages{
        {0, {0xB0, 64, 127}}, {at(0.05), {0x90, 60, 100}}, {at(0.3), {0x80, 60, 0}}, {at(1.0), {0xB0, 64, 0}}};
    const std::vector<float> out = play(world, messages, 1.6);
    EXPECT_NEAR(rmsDb(part(out, 0.8, 0.95)), rmsDb(part(out, 0.2, 0.29)), 1.0);  // held at the sustain level
    EXPECT_LT(peakDb(part(out, 1.4, 1.6)), -100.0);                              // released with the pedal
    // The same key press and release without the pedal messages: silence in the same window shows
    // that it was the pedal that held the note.
    const std::vector<float> unpedalled = play(world, {messages[1], messages[2]}, 1.0);
    EXPECT_LT(peakDb(part(unpedalled, 0.8, 0.95)), -100.0);
}

TEST(SynthControls, AttackAndReleaseTakeTheirSeconds) {
    World world;
    const auto out = [&](float attack, float release) {
        return play(world, note(60, 100, 0.0, 0.5), 1.5, [&](SynthRun& s) {
            s.setPort("attack", attack);
            s.setPort("release", release);
            // With the sustain at full level there is no fall after the attack, so the later
            // windows serve as the reference for full level.
            s.setPort("sustain", 1.0f);
        });
    };
    const std::vector<float> slow = out(0.4f, 0.05f);
    const std::vector<float> fast = out(0.005f, 0.8f);
    // Halfway up after 0.2 s, on the sustain level after the attack.
    EXPECT_NEAR(rmsDb(part(slow, 0.18, 0.22)) - rmsDb(part(slow, 0.42, 0.48)), 20.0 * std::log10(0.5), 1.5);
    EXPECT_NEAR(rmsDb(part(fast, 0.02, 0.06)), rmsDb(part(fast, 0.42, 0.48)), 1.0);
    // After the note-off: silent after 0.05 s, still sounding halfway through 0.8 s.
    EXPECT_LT(peakDb(part(slow, 0.7, 0.8)), -100.0);
    // The note-off is at 0.5 s, so the window is centred on 0.9 s, halfway through the release;
    // half the amplitude is about -6 dB.
    EXPECT_NEAR(rmsDb(part(fast, 0.88, 0.92)) - rmsDb(part(fast, 0.42, 0.48)), 20.0 * std::log10(0.5), 1.5);
}

TEST(SynthLevels, OneNoteSitsBelowTheMixAndAFullChordStaysBelowClipping) {
    World world;
    const double one = peakDb(play(world, note(60, 100, 0.01, 0.6), 1.0));
    EXPECT_GT(one, -18.0);
    EXPECT_LT(one, -10.0);
    EXPECT_LT(peakDb(play(world, chord(127), 1.0)), 0.0);
}

TEST(SynthLevels, NoSettingTakesAFullChordAboveSixDecibelsOrOutOfNumbers) {
    World world;
    const LilvPlugin* plugin = world.plugin(kSynthUri);
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> lowest(ports), highest(ports);
    // Both arrays are indexed by port number, as the loop below reads them; the defaults are not
    // needed, hence the null.
    lilv_plugin_get_port_ranges_float(plugin, lowest.data(), highest.data(), nullptr);
    std::vector<Message> messages = chord(127);
    // Bend, wheel and pedal all go to full at 0.2 s while the chord is held, so the settings that
    // scale them come into play too.
    messages.push_back({at(0.2), {0xE0, 0x7F, 0x7F}});
    messages.push_back({at(0.2), {0xB0, 1, 127}});
    messages.push_back({at(0.2), {0xB0, 64, 127}});
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "every control at its maximum" : "every control at its minimum");
        const std::vector<float> out = play(world, messages, 1.0, [&](SynthRun& s) {
            for (uint32_t i = 0; i < ports; ++i) {
                const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
                // Only control inputs have a value to set; audio and event ports and the control
                // outputs are passed over.
                if (!lilv_port_is_a(plugin, port, world.uri(LV2_CORE__ControlPort)) ||
                    !lilv_port_is_a(plugin, port, world.uri(LV2_CORE__InputPort)))
                    continue;
                const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
                s.setPort(symbol, top ? highest[i] : lowest[i]);
            }
        });
        EXPECT_TRUE(hosts::allFinite(out));
        // 6 dB is a peak of about twice full scale.
        EXPECT_LE(peakDb(out), 6.0);
    }
}

}  // namespace
}  // namespace vorlane::test::lv2
