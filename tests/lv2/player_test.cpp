// "Vorlane Patch" through lilv with a worker on its own thread, as hosts run it: a patch plays
// as `vorlane render` plays it; a switch while notes sound hands over with the stated
// crossfade, and no run or response allocates, frees, locks or opens a file; a patch that
// cannot play is refused with one log message while the old one plays on; a saved state moved
// elsewhere plays the same; the macros reach their pins; and a synth whose waves are missing,
// cut short or damaged refuses to instantiate, naming the file and what is wrong with it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "host/engine/audio_thread_watch.h"
#include "tests/lv2/notify_reader.h"
#include "tests/lv2/player_rig.h"
#include "tests/lv2/render_reference.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::lv2 {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr uint32_t kFade = 480;  // 10 ms at 48 kHz

json bundledPatch() {
    std::ifstream in(fs::path(VORLANE_LV2_BUNDLE) / "vorlane-synth.json");
    return json::parse(in);
}

// The bundled instrument's patch with its wave set, in a folder of its own, changed by `edit`.
template <typename Edit>
fs::path writePatch(const fs::path& folder, Edit edit) {
    fs::create_directories(folder);
    fs::copy(fs::path(VORLANE_LV2_BUNDLE) / "waves", folder / "waves", fs::copy_options::recursive);
    json patch = bundledPatch();
    edit(patch);
    std::ofstream(folder / "patch.json") << patch.dump(1);
    return folder / "patch.json";
}
fs::path writePatch(const fs::path& folder) {
    return writePatch(folder, [](json&) {});
}

void setFilterMode(json& patch, int mode) {
    for (json& module : patch["modules"])
        if (module["module"] == "QZ-LPF over Vorlane") module["pins"]["Mode"] = mode;
}

// A chord, released, and a second chord: the timed MIDI of a few runs.
std::vector<std::pair<int64_t, Midi>> someNotes(int64_t from) {
    std::vector<std::pair<int64_t, Midi>> notes;
    for (const uint8_t note : {48, 55, 64}) notes.push_back({from, {0, {0x90, note, 100}}});
    for (const uint8_t note : {48, 55, 64}) notes.push_back({from + 3000, {0, {0x80, note, 0}}});
    for (const uint8_t note : {50, 57, 65}) notes.push_back({from + 3100 + note, {0, {0x90, note, 90}}});
    return notes;
}

// A player with `patch` loaded and handed over at the start of its next run.
std::unique_ptr<Player> loaded(World& world, const fs::path& patch, const char* uri = kPlayerUri) {
    auto player = std::make_unique<Player>(world, uri, kRate, kBlock);
    player->setPatch(patch.string());
    player->run(kBlock);
    player->settle();
    for (const std::string& message : player->features().messages()) ADD_FAILURE() << message;
    return player;
}

std::string onlyError(Player& player) {
    const std::vector<std::string> messages = player.features().messages();
    return messages.size() == 1 ? messages.front() : "messages: " + std::to_string(messages.size());
}

bool allFinite(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); });
}

class PlayerTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = host::audio_thread::prepare();
        ASSERT_EQ(problem, "");
        // The first run on a thread makes the plug-in's thread-local block (glibc allocates it);
        // the instance keeps the plug-in's file loaded, and so the block, through the test.
        first_ = std::make_unique<Player>(world_, kPlayerUri, kRate, kBlock);
        first_->run(kBlock);
        host::audio_thread::take();
    }
    // Nothing the runs and responses did was an allocation, a free, a lock or a file open.
    static void expectQuietAudioThread() {
        const host::audio_thread::Tally tally = host::audio_thread::take();
        for (int kind = 0; kind < host::audio_thread::kEventKinds; ++kind) {
            if (tally.counts[kind] == 0) continue;
            std::string stack;
            for (const std::string& frame :
                 host::audio_thread::describeStack(tally.first_stack[kind], tally.first_depth[kind], "vorlane_lv2.so"))
                stack += "\n  " + frame;
            ADD_FAILURE() << tally.counts[kind] << " × "
                          << host::audio_thread::eventName(static_cast<host::audio_thread::Event>(kind))
                          << ", first in " << tally.first_function[kind] << stack;
        }
    }
    TempFolder folder_{"vorlane-player"};
    World world_;
    std::unique_ptr<Player> first_;
};

// System-exclusive messages among the notes, short and long, travel both ways alike (the router
// ignores them) and without allocating in run.
TEST_F(PlayerTest, PlaysAPatchAsVorlaneRenderDoes) {
    const fs::path patch = writePatch(folder_ / "a");
    const int64_t samples = 9600;
    auto notes = someNotes(100);
    for (const std::size_t length : {8, 300, 2000}) {
        std::vector<uint8_t> sysex(length, 0x22);
        sysex.front() = 0xF0;
        sysex.back() = 0xF7;
        notes.push_back({100 + static_cast<int64_t>(length), {0, {}, sysex}});
    }
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The same patch rendered, the notes as its events, every voice's output written.
    json render = bundledPatch();
    render["duration"] = static_cast<double>(samples) / kRate;
    render["block_size"] = kBlock;
    render["events"] = json::array();
    for (const auto& [at, midi] : notes)
        render["events"].push_back(
            {{"time", static_cast<double>(at) / kRate},
             {"pin", "router.MIDI In"},
             {"value",
              midi.sysex.empty() ? json::array({midi.bytes[0], midi.bytes[1], midi.bytes[2]}) : json(midi.sysex)}});
    render["outputs"] = {{"wav", json::array({{{"file", "voices.wav"}, {"pins", render["lv2"]["left"]}}})}};
    std::ofstream(folder_ / "a" / "render.json") << render.dump(1);
    ASSERT_EQ(runCommand(std::string("'") + VORLANE_BINARY + "' --plugin-dir '" + VORLANE_LV2_BUNDLE +
                         "/modules' render -q '" + (folder_ / "a" / "render.json").string() + "'"),
              0);
    const auto voices = readWavChannels(folder_ / "a" / "voices.wav");
    std::vector<float> expected = voices.front();
    for (std::size_t v = 1; v < voices.size(); ++v)
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += voices[v][i];

    auto player = loaded(world_, patch);
    const auto [left, right] = player->play(notes, samples);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(right, expected);
    EXPECT_GT(*std::max_element(left.begin(), left.end()), 0.01f);
    expectQuietAudioThread();
}

// A switch from A to B while A's chord sounds: up to the run after B is ready only A plays;
// over the next 10 ms the output is A·(1 − g) + B·g with g rising from 0 by 1/480 a sample;
// then B alone. References: A alone with every note, B alone from the handover on.
TEST_F(PlayerTest, SwitchesWhileNotesSoundWithACrossfadeAtTheRunAfterTheNewPatchIsReady) {
    const fs::path a = writePatch(folder_ / "a");
    const fs::path b = writePatch(folder_ / "b", [](json& patch) { setFilterMode(patch, 19); });
    constexpr int64_t kSwitchRun = 10;  // the run that carries the patch:Set
    constexpr int64_t kRuns = 30;
    std::vector<std::pair<int64_t, Midi>> notes = someNotes(0);
    notes.push_back({(kSwitchRun + 1) * kBlock + 5, {0, {0x90, 72, 110}}});  // reaches both while they fade

    auto player = loaded(world_, a);
    auto only_a = loaded(world_, a);
    const auto reference_a = only_a->play(notes, kRuns * kBlock).first;

    std::vector<float> out;
    auto next = notes.begin();
    for (int64_t run = 0; run < kRuns; ++run) {
        std::vector<Midi> now;
        for (; next != notes.end() && next->first < (run + 1) * kBlock; ++next)
            now.push_back({next->first - run * kBlock, next->second.bytes});
        if (run == kSwitchRun) player->setPatch(b.string());
        player->run(kBlock, now);
        if (run == kSwitchRun) player->settle();  // B is ready before the next run
        out.insert(out.end(), player->left().begin(), player->left().begin() + kBlock);
    }
    const int64_t handover = (kSwitchRun + 1) * kBlock;
    std::vector<std::pair<int64_t, Midi>> later;
    for (const auto& [at, midi] : notes)
        if (at >= handover) later.push_back({at - handover, midi});
    auto only_b = loaded(world_, b);
    const auto reference_b = only_b->play(later, kRuns * kBlock - handover).first;

    ASSERT_EQ(out.size(), reference_a.size());
    EXPECT_TRUE(allFinite(out));
    for (std::size_t i = 0; i < static_cast<std::size_t>(handover); ++i)
        ASSERT_EQ(out[i], reference_a[i]) << "sample " << i << ", before the handover";
    for (uint32_t i = 0; i < kFade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(kFade);
        const std::size_t at = static_cast<std::size_t>(handover) + i;
        ASSERT_EQ(out[at], reference_a[at] * (1.0f - gain) + reference_b[i] * gain) << "fade sample " << i;
    }
    for (std::size_t i = kFade; i < reference_b.size(); ++i)
        ASSERT_EQ(out[static_cast<std::size_t>(handover) + i], reference_b[i]) << "sample " << i << " of B";
    EXPECT_NE(reference_a[static_cast<std::size_t>(handover) + 2000], reference_b[2000]);  // A and B differ
    player->getPatch();
    player->run(kBlock);
    EXPECT_EQ(player->reported().at(kFileProperty), b.string());
    expectQuietAudioThread();
    player->settle();  // A is freed in the worker
}

struct Broken {
    const char* name;
    std::string text;      // the patch file's text
    const char* words;     // what the message says is wrong
    bool validate_agrees;  // `vorlane validate` prints the same words
};

TEST_F(PlayerTest, ABrokenPatchIsRefusedWithOneMessageAndTheOldOneKeepsPlaying) {
    const fs::path a = writePatch(folder_ / "a");
    json no_lv2 = bundledPatch();
    no_lv2.erase("lv2");
    json unknown = bundledPatch();
    unknown["modules"][0]["module"] = "QZ-MOD VORLAND";
    const Broken cases[] = {
        {"not JSON", "{\n \"duration\": 1,\n \"modules\": [\n}\n", "line 4, column 1", true},
        {"an unknown module", unknown.dump(1), "unknown module \"QZ-MOD VORLAND\"", true},
        {"no lv2 object", no_lv2.dump(1), "no \"lv2\" object", false},
    };
    const auto notes = someNotes(0);
    auto only_a = loaded(world_, a);
    const auto reference = only_a->play(notes, 40 * kBlock).first;
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.name);
        const fs::path file = folder_ / "a" / (std::string(broken.name) + ".json");
        std::ofstream(file) << broken.text;
        auto player = loaded(world_, a);
        std::vector<float> out;
        for (int64_t run = 0; run < 40; ++run) {
            std::vector<Midi> now;
            for (const auto& [at, midi] : notes)
                if (at / kBlock == run) now.push_back({at % kBlock, midi.bytes});
            if (run == 5) player->setPatch(file.string());
            player->run(kBlock, now);
            if (run == 5) player->settle();
            out.insert(out.end(), player->left().begin(), player->left().begin() + kBlock);
        }
        EXPECT_EQ(out, reference);
        const std::string message = onlyError(*player);
        EXPECT_EQ(message.rfind("error: vorlane.lv2: patch: patch \"" + file.string() + "\": ", 0), 0u) << message;
        EXPECT_NE(message.find(broken.words), std::string::npos) << message;
        if (broken.validate_agrees) {
            const fs::path said = folder_ / "validate.txt";
            runCommand(std::string("'") + VORLANE_BINARY + "' --plugin-dir '" + VORLANE_LV2_BUNDLE +
                       "/modules' validate '" + file.string() + "' 2> '" + said.string() + "'");
            std::ifstream in(said);
            std::string line;
            std::getline(in, line);
            const std::string prefix = "vorlane: error: ";
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            EXPECT_NE(message.find(line.substr(prefix.size())), std::string::npos) << message << "\n" << line;
        }
        player->getPatch();
        player->run(kBlock);
        EXPECT_EQ(player->reported().at(kFileProperty), a.string());
    }
    expectQuietAudioThread();
}

// The panel hears what plays: at most 30 messages a second with the latest left samples and
// the patch's name; a patch refused while another plays is named in the log's words until a
// patch plays again; nothing of it allocates in run.
TEST_F(PlayerTest, ThePanelHearsTheSoundThePatchsNameAndWhatWasRefused) {
    const fs::path a = writePatch(folder_ / "a");
    fs::copy_file(a, folder_ / "a" / "b.json");
    const fs::path broken = folder_ / "a" / "broken.json";
    std::ofstream(broken) << "{ \"modules\": [ }";
    auto player = loaded(world_, a);
    const auto notes = someNotes(0);
    std::vector<float> played;
    std::size_t messages = 0;
    std::string refused;
    for (int64_t run = 0; run * kBlock < 2 * static_cast<int64_t>(kRate); ++run) {
        std::vector<Midi> now;
        for (const auto& [at, midi] : notes)
            if (at / kBlock == run) now.push_back({at % kBlock, midi.bytes});
        const int64_t second = run * kBlock / static_cast<int64_t>(kRate);
        if (run == 100) player->setPatch(broken.string());
        if (run == 250) player->setPatch((folder_ / "a" / "b.json").string());
        player->run(kBlock, now);
        if (run == 100 || run == 250) player->settle();
        played.insert(played.end(), player->left().begin(), player->left().begin() + kBlock);
        for (const PanelNote& sent : panelNotes(*player)) {
            if (second == 0) ++messages;
            EXPECT_EQ(sent.rate, 48000.0f);
            EXPECT_FALSE(sent.error.has_value());
            ASSERT_EQ(sent.samples.size(), 2048u);
            EXPECT_TRUE(played.size() < 2048 || std::equal(played.end() - 2048, played.end(), sent.samples.begin()));
            if (run < 100) {
                EXPECT_EQ(sent.name, "patch");
                EXPECT_FALSE(sent.problem.has_value());
            } else if (run < 250) {
                EXPECT_EQ(sent.name, "patch");  // the refused file never played
                if (sent.problem) refused = *sent.problem;
            } else if (run > 250) {
                EXPECT_EQ(sent.name, "b");
                EXPECT_FALSE(sent.problem.has_value());
            }
        }
    }
    EXPECT_LE(messages, 31u);
    EXPECT_GE(messages, 25u);
    const std::string logged = onlyError(*player);
    ASSERT_FALSE(refused.empty());
    EXPECT_NE(refused.find(broken.string()), std::string::npos) << refused;
    EXPECT_NE(logged.find(refused), std::string::npos) << logged << "\n" << refused;
    expectQuietAudioThread();
}

// The state holds a copy of the patch and its wave set: moved elsewhere, with the original gone,
// a new instance restored from it plays what the saved one played.
TEST_F(PlayerTest, ASavedStateMovedElsewherePlaysTheSame) {
    const fs::path a = writePatch(folder_ / "a", [](json& patch) { setFilterMode(patch, 21); });
    const auto notes = someNotes(0);
    auto player = loaded(world_, a);
    const auto played = player->play(notes, 20 * kBlock);
    player->save(folder_ / "saved", world_);
    fs::rename(folder_ / "saved", folder_ / "moved");
    fs::remove_all(folder_ / "a");

    Player restored(world_, kPlayerUri, kRate, kBlock);
    restored.restore(folder_ / "moved", world_);
    EXPECT_EQ(restored.features().messages(), std::vector<std::string>{});
    const auto replayed = restored.play(notes, 20 * kBlock);
    EXPECT_EQ(replayed, played);
    const std::string path = restored.reported().at(kFileProperty);
    EXPECT_EQ(path.rfind((folder_ / "moved").string(), 0), 0u) << path;
    expectQuietAudioThread();
}

// Sixteen constant signals, each with its level on a macro: macros 1 … 14 weigh 2^(n−1) into
// the left output, so its value spells which are up; 15 (exponential) and 16 (volts) go right.
TEST_F(PlayerTest, TheSixteenMacrosReachTheirPins) {
    json patch = {
        {"duration", 1.0}, {"modules", json::array()}, {"lv2", {{"left", json::array()}, {"right", json::array()}}}};
    for (int m = 1; m <= 16; ++m) {
        const std::string name = "sig" + std::to_string(m);
        patch["modules"].push_back(
            {{"name", name}, {"module", "signal"}, {"pins", {{"Shape", "constant"}, {"Level", 0.0}}}});
        json macro = {
            {"macro", m},   {"name", "Bit " + std::to_string(m)}, {"pins", {name + ".Level"}}, {"unit", "coef"},
            {"minimum", 0}, {"maximum", std::ldexp(1.0, m - 1)}};
        if (m == 15) macro.update({{"minimum", 0.01}, {"maximum", 1}, {"curve", "exponential"}});
        if (m == 16) macro.update({{"unit", "V"}, {"minimum", 0}, {"maximum", 10}});
        patch["lv2"]["macros"].push_back(macro);
        patch["lv2"][m <= 14 ? "left" : "right"].push_back(name + ".Out");
    }
    fs::create_directories(folder_ / "m");
    std::ofstream(folder_ / "m" / "macros.json") << patch.dump(1);
    auto player = loaded(world_, folder_ / "m" / "macros.json");
    for (const int bits : {0x2A5B, 0x15A4, 0x3FFF}) {
        for (int m = 1; m <= 14; ++m) player->macro(m) = (bits >> (m - 1)) & 1 ? 1.0f : 0.0f;
        player->macro(15) = bits == 0x3FFF ? 0.0f : 0.5f;
        player->macro(16) = bits == 0x3FFF ? 0.25f : 0.0f;
        player->run(kBlock);
        EXPECT_EQ(player->left()[0], static_cast<float>(bits));
        EXPECT_EQ(player->left()[kBlock - 1], static_cast<float>(bits));
        EXPECT_FLOAT_EQ(player->right()[0], bits == 0x3FFF ? 0.01f + 0.25f : 0.1f);
    }
    EXPECT_EQ(player->reported().at("urn:vorlane:lv2:patch#macro_1"), "Bit 1: sig1.Level 0 … 1, linear");
    EXPECT_EQ(player->reported().at("urn:vorlane:lv2:patch#macro_15"), "Bit 15: sig15.Level 0.01 … 1, exponential");
    EXPECT_EQ(player->reported().at("urn:vorlane:lv2:patch#macro_16"), "Bit 16: sig16.Level 0 … 10 V, linear");
    expectQuietAudioThread();
}

// The effect variant feeds its audio inputs to the pins the patch names: the filter as a patch
// plays as the filter's own plug-in does.
TEST_F(PlayerTest, TheEffectVariantFeedsItsInputsToThePatch) {
    const json patch = {{"duration", 1.0},
                        {"modules", json::array({{{"name", "flt"},
                                                  {"module", "QZ-LPF over Vorlane"},
                                                  {"pins", {{"Mode", 12}, {"Cutoff", "5 V"}, {"Res", 0.5}}}}})},
                        {"lv2", {{"inputs", {{"left", {"flt.In"}}}}, {"left", {"flt.Out"}}, {"right", {"flt.Out"}}}}};
    fs::create_directories(folder_ / "fx");
    std::ofstream(folder_ / "fx" / "filter.json") << patch.dump(1);
    auto player = loaded(world_, folder_ / "fx" / "filter.json", kPlayerFxUri);
    Running filter(world_, kFilterUri, kRate, kBlock);
    filter.control("mode") = 12.0f;
    filter.control("cutoff") = 440.0f;  // 5 V
    filter.control("res") = 0.5f;
    const std::vector<float> input = testSignal(8 * kBlock, kRate);
    for (int run = 0; run < 8; ++run) {
        std::copy_n(input.begin() + run * kBlock, kBlock, player->inLeft());
        std::copy_n(input.begin() + run * kBlock, kBlock, filter.audio("in"));
        player->run(kBlock);
        filter.run(kBlock);
        ASSERT_EQ(player->left(), std::vector<float>(filter.audio("out"), filter.audio("out") + kBlock))
            << "run " << run;
    }
    expectQuietAudioThread();
}

enum class Harm { kRemoved, kCut, kNanInATable };

struct Damage {
    const char* name;
    const char* file;  // in the bundle's waves/
    Harm harm;
    const char* said;  // what the message says of it
};

TEST_F(PlayerTest, ASynthWhoseWavesAreMissingOrBrokenRefusesToInstantiate) {
    const Damage cases[] = {
        {"no data file", "data.qzw", Harm::kRemoved, "names no data file"},
        {"a missing wave", "osc-med/osc-sqr-42.qzw", Harm::kRemoved, "is missing"},
        {"a wave cut short", "osc-med/osc-sine-255.qzw", Harm::kCut, "is cut short"},
        {"a NaN in a wave's table", "osc-med/osc-sine-255.qzw", Harm::kNanInATable, "holds a NaN or an infinity"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        const fs::path copy = folder_ / damage.name / "vorlane.lv2";
        fs::create_directories(copy.parent_path());
        fs::copy(VORLANE_LV2_BUNDLE, copy, fs::copy_options::recursive);
        const fs::path file = copy / "waves" / damage.file;
        switch (damage.harm) {
            case Harm::kRemoved: fs::remove(file); break;
            case Harm::kCut: fs::resize_file(file, fs::file_size(file) / 2); break;
            case Harm::kNanInATable: {
                std::fstream wave(file, std::ios::in | std::ios::out | std::ios::binary);
                const float nan = std::numeric_limits<float>::quiet_NaN();
                wave.seekp((4360 + 5000) * 4);
                wave.write(reinterpret_cast<const char*>(&nan), sizeof nan);
                break;
            }
        }
        LilvWorld* world = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, (copy.string() + "/").c_str());
        lilv_world_load_bundle(world, bundle);
        LilvNode* uri = lilv_new_uri(world, "urn:vorlane:lv2:synth");
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        ASSERT_NE(plugin, nullptr);
        HostFeatures features;
        const LV2_Feature* list[] = {features.feature(0), features.feature(2), nullptr};
        EXPECT_EQ(lilv_plugin_instantiate(plugin, kRate, list), nullptr);
        const std::vector<std::string> messages = features.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.front().rfind("error: vorlane.lv2: synth: ", 0), 0u) << messages.front();
        EXPECT_NE(messages.front().find(fs::path(damage.file).filename().string()), std::string::npos)
            << messages.front();
        EXPECT_NE(messages.front().find(damage.said), std::string::npos) << messages.front();
        lilv_node_free(uri);
        lilv_node_free(bundle);
        lilv_world_free(world);
    }
}

}  // namespace
}  // namespace vorlane::test::lv2
