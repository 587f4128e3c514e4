// Vorlane Synth in Ardour 7 headless (Debian's ardour7-lua) on a private JACK server with the
// dummy backend: sessions made by Lua scripts (the library in ardour/vorlane_session.lua) with a
// MIDI track on the synth and a MIDI region of notes, exported to WAV and held against the notes.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "tests/hosts/child_process.h"
#include "tests/hosts/jack_server.h"
#include "tests/hosts/played_notes.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::hosts {
namespace {

constexpr const char* kSynthUri = "urn:vorlane:lv2:synth";
constexpr double kRate = 48000.0;

std::string lua(const std::string& text) { return "[==[" + text + "]==]"; }

std::string lua(const std::vector<Note>& notes) {
    std::ostringstream out;
    out << "{";
    for (const Note& n : notes)
        out << " { key = " << n.key << ", start = " << n.start << ", length = " << n.length
            << ", velocity = " << n.velocity << " },";
    out << " }";
    return out.str();
}

// Parameter values a script printed with session.print_parameters(track, tag): by port index.
std::map<int, double> printedParameters(const std::string& output, const std::string& tag) {
    std::map<int, double> values;
    const std::regex line("^parameter " + tag + " ([0-9]+) .* = (\\S+)$");
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line)) values[std::stoi(match[1])] = std::stod(match[2]);
    }
    return values;
}

// What a script left: its output (what it printed, and Ardour's messages) and its folder.
struct ArdourRun {
    std::string output;
    std::filesystem::path folder;
    std::filesystem::path operator/(const std::string& name) const { return folder / name; }
};

// Ardour headless on a private JACK server, in a temporary folder that holds its configuration
// (XDG_CONFIG_HOME: nothing of the user's is read or written), the sessions and the exports.
//
// Debian's Ardour 7.3 headless is not dependable here: a run of create, record, export and
// close ends badly about one time in three, with Ardour's own instrument (ACE Reasonable Synth)
// as with ours: its heap corrupted around the export (aborts in its export graph, its export
// objects, or whatever frees memory next), JACK requests of two of its threads garbled into
// each other (a hang, or a connection refused), an export that reports failure. So a run that
// fails for any reason but a usage error of the script ("usage error: ...") is run again from
// the start, in a fresh folder on a fresh server (a crashed client leaves its server unwell), up
// to kAttempts times; every failed attempt is reported on the test's output.
class ArdourHeadless {
public:
    static constexpr int kAttempts = 8;

    // Runs the script `script(folder)` writes for a fresh folder (the library is loaded as
    // `session` and the engine started before it) and returns what it printed. Throws, with the
    // end of Ardour's output, when every attempt failed.
    ArdourRun run(const std::function<std::string(const std::filesystem::path&)>& script,
                  const std::string& more_lv2_path = "") {
        for (int attempt = 1;; ++attempt) {
            const std::filesystem::path folder = folder_ / ("run-" + std::to_string(++runs_));
            std::filesystem::create_directory(folder);
            const JackServer server({static_cast<int>(kRate), 256, folder});
            std::ofstream(folder / "script.lua") << "local session = dofile(" << lua(VORLANE_ARDOUR_LUA) << ")\n"
                                                 << "session.start_engine()\n"
                                                 << script(folder) << "\n";
            std::map<std::string, std::string> env = server.environment();
            env["LV2_PATH"] = std::string(VORLANE_LV2_PATH) + (more_lv2_path.empty() ? "" : ":" + more_lv2_path);
            env["XDG_CONFIG_HOME"] = (folder_ / "config").string();
            env["XDG_CACHE_HOME"] = (folder_ / "cache").string();
            ChildProcess ardour({{"ardour7-lua", (folder / "script.lua").string()}, env, folder / "ardour.log", false});
            // A run takes 5 to 25 s; one that takes a minute is deadlocked.
            const bool ended = ardour.wait(std::chrono::seconds(60));
            if (!ended) ardour.stop();
            std::ifstream in(folder / "ardour.log");
            std::stringstream all;
            all << in.rdbuf();
            if (ended && ardour.exitCode() == 0) return {all.str(), folder};

            const std::string what =
                ended ? "ended with status " + std::to_string(ardour.exitCode()) : "hung (stopped after 60 s)";
            const std::string report = "ardour7-lua " + what + " in attempt " + std::to_string(attempt) + " of " +
                                       std::to_string(kAttempts) + "\n" + ardour.logTail(12);
            if (all.str().find("usage error: ") != std::string::npos || attempt == kAttempts)
                throw std::runtime_error(report + server.logTail());
            std::printf("%s", report.c_str());
        }
    }

private:
    TempFolder folder_{"vorlane-ardour"};
    int runs_ = 0;
};

// A session folder of an earlier run copied into `folder`, to open there.
std::string copied(const ArdourRun& from, const std::filesystem::path& folder, const std::string& session) {
    std::filesystem::copy(from / session, folder / session, std::filesystem::copy_options::recursive);
    return lua((folder / session).string());
}

// A3, C4 and E4 one after another, then the three as a chord; 4.8 s with the release.
std::vector<Note> melodyAndChord() {
    std::vector<Note> notes{{57, 0.20, 0.45, 100}, {60, 1.20, 0.45, 90}, {64, 2.20, 0.45, 110}};
    for (const int key : {57, 60, 64}) notes.push_back({key, 3.20, 1.00, 100});
    return notes;
}
constexpr double kSeconds = 4.8;
std::string seconds() { return std::to_string(kSeconds); }

void expectExportOf(const Recording& exported, const std::vector<Note>& notes) {
    EXPECT_EQ(exported.rate, kRate);
    ASSERT_EQ(exported.channels.size(), 2u);
    EXPECT_EQ(exported.frames(), static_cast<std::size_t>(kSeconds * kRate));
    expectSaneLevel(exported);
    for (std::size_t channel : {0u, 1u}) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        expectNotesAtTheirPitches(exported, notes, 3.0, channel);
    }
    // Nothing before the first note: the region and the export start together.
    EXPECT_LT(peakDb(exported.seconds(0, 0.0, notes.front().start - 0.01)), -90.0);
}

// The first three notes of `notes` at the same level and timbre in both exports.
void expectSameSingleNotes(const Recording& before, const Recording& after, const std::vector<Note>& notes) {
    const std::vector<double> levels_before = noteLevelsDb(before, notes);
    const std::vector<double> levels_after = noteLevelsDb(after, notes);
    const std::vector<NoteWindow> windows = noteWindows(notes);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_NEAR(levels_after[i], levels_before[i], 0.5);
        const double b = brightness(before.seconds(0, windows[i].from, windows[i].to));
        EXPECT_NEAR(brightness(after.seconds(0, windows[i].from, windows[i].to)), b, 0.05 * b);
    }
}

// A session with a MIDI track on the synth and a region of `notes`, the synth's Level set to
// `level` (or left at its default), exported.
std::string exportScript(const std::filesystem::path& folder, const std::vector<Note>& notes,
                         std::optional<double> level = std::nullopt) {
    return "session.create(" + lua((folder / "synth").string()) + ", 'synth', 48000)\n" +
           "local track = session.add_instrument_track('Synth', '" + kSynthUri + "')\n" +
           (level ? "session.set_parameter(track, 'Level', " + std::to_string(*level) + ")\n" : "") +
           "session.print_parameters(track, 'export')\n" + "session.add_region_with_notes(track, " + seconds() + ", " +
           lua(notes) + ")\n" + "session.export_wav(" + lua((folder / "synth.wav").string()) + ", 0, " + seconds() +
           ")\n" + "session.close()";
}

TEST(ArdourHeadless, ExportsAMidiRegionPlayedByTheSynthAndFollowsAParameterSet) {
    ArdourHeadless ardour;
    const std::vector<Note> notes = melodyAndChord();
    const ArdourRun full = ardour.run([&](const std::filesystem::path& folder) { return exportScript(folder, notes); });
    const ArdourRun half =
        ardour.run([&](const std::filesystem::path& folder) { return exportScript(folder, notes, -6.0206); });

    const Recording full_export = readWav(full / "synth.wav");
    const Recording half_export = readWav(half / "synth.wav");
    expectExportOf(full_export, notes);
    expectExportOf(half_export, notes);
    // The voices' level (port 7, in dB) at half its default gain: every single note 6 dB lower. (Not
    // the chord: the partials of its voices beat, and how much depends on the phases the
    // freely running oscillators happen to have, which differ from one export to the next.)
    EXPECT_EQ(printedParameters(full.output, "export").at(7), 0.0);
    EXPECT_NEAR(printedParameters(half.output, "export").at(7), -6.0206, 1e-4);
    const std::vector<double> full_levels = noteLevelsDb(full_export, notes);
    const std::vector<double> half_levels = noteLevelsDb(half_export, notes);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(full_levels[i] - half_levels[i], 20.0 * std::log10(2.0), 0.2) << "note " << i;
    keepOnFailure(full_export, "ardour-default.wav");
    keepOnFailure(half_export, "ardour-level-half.wav");
}

TEST(ArdourHeadless, ReopensASavedSessionAndExportsTheSameNotes) {
    ArdourHeadless ardour;
    const std::vector<Note> notes = melodyAndChord();
    // Saved and closed by one ardour7-lua, opened by another (the library opens a closed
    // session in the same run as well; separate runs keep each one short, see the runner).
    const ArdourRun saved = ardour.run([&](const std::filesystem::path& folder) {
        return "session.create(" + lua((folder / "synth").string()) + ", 'synth', 48000)\n" +
               "local track = session.add_instrument_track('Synth', '" + kSynthUri + "')\n" +
               "session.set_parameter(track, 'Cutoff', 622.25)\n" + "session.add_region_with_notes(track, " +
               seconds() + ", " + lua(notes) + ")\n" + "session.export_wav(" + lua((folder / "before.wav").string()) +
               ", 0, " + seconds() + ")\n" + "session.save()\n" + "session.close()";
    });
    const ArdourRun reopened = ardour.run([&](const std::filesystem::path& folder) {
        return "session.open(" + copied(saved, folder, "synth") + ", 'synth')\n" +
               "session.print_parameters(session.track('Synth'), 'reopened')\n" + "session.export_wav(" +
               lua((folder / "after.wav").string()) + ", 0, " + seconds() + ")\n" + "session.close()";
    });

    EXPECT_EQ(printedParameters(reopened.output, "reopened").at(3), 622.25);  // the cutoff in Hz, as saved
    const Recording before = readWav(saved / "before.wav");
    const Recording after = readWav(reopened / "after.wav");
    expectExportOf(after, notes);
    // The same notes, and each single note at the same level and timbre; not the same samples:
    // the oscillators run freely, so their phases at each note depend on everything the
    // instance played before (and with them how the chord's partials beat).
    expectSameSingleNotes(before, after, notes);
    keepOnFailure(before, "ardour-before-saving.wav");
    keepOnFailure(after, "ardour-reopened.wav");
}

// URIs to numbers for lilv's state reading.
class UridMap {
public:
    LV2_URID_Map* map() { return &map_; }

private:
    static LV2_URID callback(LV2_URID_Map_Handle handle, const char* uri) {
        auto& ids = static_cast<UridMap*>(handle)->ids_;
        return ids.try_emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
    }
    std::map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_{this, callback};
};

// The port values a preset sets, by port index of the synth, as lilv (the reference LV2 host
// library) reads them from the bundles on `lv2_path`.
std::map<int, double> presetPortValues(const std::string& preset_uri, const std::string& lv2_path) {
    setenv("LV2_PATH", lv2_path.c_str(), 1);  // lilv_world_load_all reads it
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* synth_uri = lilv_new_uri(world, kSynthUri);
    LilvNode* preset = lilv_new_uri(world, preset_uri.c_str());
    const LilvPlugin* synth = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), synth_uri);
    lilv_world_load_resource(world, preset);
    UridMap urids;
    LilvState* state = synth != nullptr ? lilv_state_new_from_world(world, urids.map(), preset) : nullptr;
    struct Reading {
        LilvWorld* world;
        const LilvPlugin* synth;
        LV2_URID float_type;
        LV2_URID double_type;
        LV2_URID int_type;
        std::map<int, double> values;
    } reading{world,
              synth,
              urids.map()->map(urids.map()->handle, LV2_ATOM__Float),
              urids.map()->map(urids.map()->handle, LV2_ATOM__Double),
              urids.map()->map(urids.map()->handle, LV2_ATOM__Int),
              {}};
    if (state != nullptr) {
        lilv_state_emit_port_values(
            state,
            [](const char* symbol, void* user, const void* value, uint32_t, uint32_t type) {
                auto& r = *static_cast<Reading*>(user);
                LilvNode* name = lilv_new_string(r.world, symbol);
                const LilvPort* port = lilv_plugin_get_port_by_symbol(r.synth, name);
                lilv_node_free(name);
                if (port == nullptr) return;
                const auto index = static_cast<int>(lilv_port_get_index(r.synth, port));
                if (type == r.float_type) r.values[index] = *static_cast<const float*>(value);
                if (type == r.double_type) r.values[index] = *static_cast<const double*>(value);
                if (type == r.int_type) r.values[index] = *static_cast<const int32_t*>(value);
            },
            &reading);
        lilv_state_free(state);
    }
    lilv_node_free(preset);
    lilv_node_free(synth_uri);
    lilv_world_free(world);
    if (synth == nullptr) throw std::runtime_error(std::string("lilv does not find ") + kSynthUri);
    if (state == nullptr) throw std::runtime_error("lilv does not find the preset " + preset_uri);
    return reading.values;
}

// A session whose track loads the preset `uri` (on the bundle's folder or `more_lv2_path`)
// before its region plays: Ardour reports the preset's values on the synth's ports, and the
// export holds the notes.
void expectPresetApplied(const std::string& uri, const std::string& more_lv2_path = "") {
    ArdourHeadless ardour;
    const std::vector<Note> notes = melodyAndChord();
    const ArdourRun run = ardour.run(
        [&](const std::filesystem::path& folder) {
            return "session.create(" + lua((folder / "synth").string()) + ", 'synth', 48000)\n" +
                   "local track = session.add_instrument_track('Synth', '" + kSynthUri + "')\n" +
                   "session.load_preset(track, " + lua(uri) + ")\n" + "session.print_parameters(track, 'preset')\n" +
                   "session.add_region_with_notes(track, " + seconds() + ", " + lua(notes) + ")\n" +
                   "session.export_wav(" + lua((folder / "preset.wav").string()) + ", 0, " + seconds() + ")\n" +
                   "session.close()";
        },
        more_lv2_path);

    const std::map<int, double> expected =
        presetPortValues(uri, std::string(VORLANE_LV2_PATH) + (more_lv2_path.empty() ? "" : ":" + more_lv2_path));
    const std::map<int, double> reported = printedParameters(run.output, "preset");
    ASSERT_FALSE(expected.empty()) << "the preset sets no port";
    for (const auto& [port, value] : expected) {
        ASSERT_TRUE(reported.count(port)) << "Ardour reports no control input at port " << port;
        EXPECT_FLOAT_EQ(static_cast<float>(reported.at(port)), static_cast<float>(value)) << "port " << port;
    }
    const Recording exported = readWav(run / "preset.wav");
    expectExportOf(exported, notes);
    keepOnFailure(exported, "ardour-preset.wav");
}

TEST(ArdourHeadless, AppliesAnLv2PresetItFindsByUri) {
    // A user's preset in a bundle of its own, as a host saves one: the filter closed on A3 and
    // the level halved.
    TempFolder presets("vorlane-presets");
    const std::filesystem::path bundle = presets / "vorlane-test-dark.lv2";
    std::filesystem::create_directory(bundle);
    const std::string prefixes =
        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";
    std::ofstream(bundle / "manifest.ttl") << prefixes
                                           << "<urn:vorlane:test:preset:dark> a pset:Preset ;\n"
                                              "  lv2:appliesTo <urn:vorlane:lv2:synth> ;\n"
                                              "  rdfs:seeAlso <dark.ttl> .\n";
    std::ofstream(bundle / "dark.ttl") << prefixes
                                       << "<urn:vorlane:test:preset:dark> a pset:Preset ;\n"
                                          "  lv2:appliesTo <urn:vorlane:lv2:synth> ;\n"
                                          "  rdfs:label \"Dark and quiet\" ;\n"
                                          "  lv2:port [ lv2:symbol \"cutoff\" ; pset:value 220.0 ] ,\n"
                                          "           [ lv2:symbol \"level\" ; pset:value -6.0206 ] .\n";
    expectPresetApplied("urn:vorlane:test:preset:dark", presets.path().string());
}

TEST(ArdourHeadless, PlaysWithAPresetOfTheBundle) {
    const char* uri = std::getenv("VORLANE_LV2_PRESET");
    if (uri == nullptr || *uri == '\0')
        GTEST_SKIP() << "no preset URI given: configure with -DVORLANE_LV2_PRESET=<URI of a preset of "
                        "Vorlane Synth> (or run with that environment variable) to play through one";
    expectPresetApplied(uri);
}

// Vorlane Patch on a MIDI track, its patch file set through a preset's state (Ardour's Lua sets
// no LV2 property itself): the bundled instrument's patch with its waves in a folder of the
// test. The session is saved (the state copies the patch and its waves into the session),
// closed, the patch's own folder removed, and the session copied elsewhere and opened again:
// it exports the same notes at the same levels and timbre.
TEST(ArdourHeadless, PlaysAPatchFileSavesItWithTheSessionAndReopensItElsewhere) {
    ArdourHeadless ardour;
    TempFolder files("vorlane-patch");
    const std::filesystem::path bundle = std::filesystem::path(VORLANE_LV2_PATH) / "vorlane.lv2";
    const std::filesystem::path patch = files / "mine" / "vorlane-synth.json";
    std::filesystem::create_directories(files / "mine");
    std::filesystem::copy(bundle / "waves", files / "mine" / "waves", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(bundle / "vorlane-synth.json", patch);
    const std::filesystem::path presets = files / "presets" / "vorlane-test-patch.lv2";
    std::filesystem::create_directories(presets);
    const std::string prefixes =
        "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";
    std::ofstream(presets / "manifest.ttl") << prefixes
                                            << "<urn:vorlane:test:preset:mine> a pset:Preset ;\n"
                                               "  lv2:appliesTo <urn:vorlane:lv2:patch> ;\n"
                                               "  rdfs:seeAlso <mine.ttl> .\n";
    std::ofstream(presets / "mine.ttl") << prefixes << "<urn:vorlane:test:preset:mine> a pset:Preset ;\n"
                                        << "  lv2:appliesTo <urn:vorlane:lv2:patch> ;\n"
                                        << "  rdfs:label \"My patch\" ;\n"
                                        << "  state:state [ <urn:vorlane:lv2:patch#file> \"" << patch.string()
                                        << "\"^^atom:Path ] .\n";
    const std::vector<Note> notes = melodyAndChord();
    const ArdourRun saved = ardour.run(
        [&](const std::filesystem::path& folder) {
            return "session.create(" + lua((folder / "player").string()) + ", 'player', 48000)\n" +
                   "local track = session.add_instrument_track('Patch', 'urn:vorlane:lv2:patch')\n" +
                   "session.load_preset(track, 'urn:vorlane:test:preset:mine')\n" +
                   "session.add_region_with_notes(track, " + seconds() + ", " + lua(notes) + ")\n" +
                   "session.export_wav(" + lua((folder / "before.wav").string()) + ", 0, " + seconds() + ")\n" +
                   "session.save()\n" + "session.close()";
        },
        (files / "presets").string());
    std::filesystem::remove_all(files / "mine");
    const ArdourRun reopened = ardour.run([&](const std::filesystem::path& folder) {
        return "session.open(" + copied(saved, folder, "player") + ", 'player')\n" + "session.export_wav(" +
               lua((folder / "after.wav").string()) + ", 0, " + seconds() + ")\n" + "session.close()";
    });
    EXPECT_EQ(reopened.output.find("vorlane.lv2:"), std::string::npos) << reopened.output;

    const Recording before = readWav(saved / "before.wav");
    const Recording after = readWav(reopened / "after.wav");
    expectExportOf(before, notes);
    expectExportOf(after, notes);
    expectSameSingleNotes(before, after, notes);
    keepOnFailure(before, "ardour-patch-before-saving.wav");
    keepOnFailure(after, "ardour-patch-reopened.wav");
}

}  // namespace
}  // namespace vorlane::test::hosts
