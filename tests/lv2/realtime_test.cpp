// What an LV2 host relies on beyond the sound: run() allocates nothing even while controls
// change every block, an exception inside run() stays in the plug-in, a second activation
// starts the plug-in afresh, and a bundle that lost its module file refuses to instantiate
// instead of crashing.
// This file replaces operator new with malloc to count calls (and to fail them on demand); GCC
// then sees a free of memory from "new" and warns, though the pair is consistent here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/lv2/lilv_rig.h"
#include "tests/lv2/notify_reader.h"
#include "tests/lv2/render_reference.h"
#include "tests/lv2/synth_rig.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<bool> failing{false};  // while set, every allocation throws
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define VORLANE_COUNTS_ALLOCATIONS 0
#else
#define VORLANE_COUNTS_ALLOCATIONS 1

void* operator new(std::size_t size) {
    if (failing.load(std::memory_order_relaxed)) throw std::bad_alloc();
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace vorlane::test::lv2 {
namespace {

TEST(Realtime, RunAllocatesNothingWhileControlsChange) {
    if (!VORLANE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    struct Wiggle {
        const char* uri;
        std::vector<std::pair<const char*, std::pair<float, float>>> controls;  // two values each
    };
    const Wiggle wiggles[] = {
        {kFilterUri, {{"cutoff", {200.0f, 2000.0f}}, {"res", {0.2f, 0.9f}}, {"mode", {12.0f, 31.0f}}}},
        {kDistortionUri, {{"over", {2.0f, 5.0f}}, {"gain", {-6.0f, 3.5f}}, {"dist_on", {0.0f, 1.0f}}}},
    };
    World world;
    for (const Wiggle& wiggle : wiggles) {
        SCOPED_TRACE(wiggle.uri);
        Running plugin(world, wiggle.uri, 48000.0, 256);
        const std::vector<float> input = testSignal(256, 48000.0);
        std::copy(input.begin(), input.end(), plugin.audio("in"));
        plugin.run(256);  // a first block: whatever the first run may do once is done
        allocations = 0;
        counting = true;
        for (int block = 0; block < 200; ++block) {
            for (const auto& [symbol, values] : wiggle.controls)
                plugin.control(symbol) = block % 2 == 0 ? values.first : values.second;
            plugin.run(block % 3 == 0 ? 256u : 17u);
        }
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
        // The counter does see the plug-in's own allocations: activating again rebuilds it.
        counting = true;
        plugin.reactivate();
        counting = false;
        EXPECT_GT(allocations.load(), 0);
    }
}

// The instrument with eight notes held and its controls moving: runs allocate nothing.
TEST(Realtime, HeldNotesPlayWithoutAllocating) {
    if (!VORLANE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    World world;
    SynthRun synth(world, 48000.0, 256);
    std::vector<Message> chord;
    for (const uint8_t note : {48, 52, 55, 60, 64, 67, 72, 76}) chord.push_back({0, {0x90, note, 100}});
    synth.play(chord, 256, [](int64_t) {});
    allocations = 0;
    counting = true;
    for (int block = 0; block < 100; ++block) {
        synth.control("cutoff") = block % 2 == 0 ? 440.0f : 1760.0f;
        synth.control("filter_mode") = block % 3 == 0 ? 12.0f : 19.0f;
        synth.runSilently(256);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

// Sounds chosen while a chord is held and the pedal down: the runs that ask the worker, take its
// engine over (replaying the notes and controllers into it) and send the old one back to be
// freed allocate and free nothing; the worker does that between the runs.
TEST(Realtime, ChoosingSoundsAllocatesNothingInRun) {
    if (!VORLANE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    World world;
    SynthRun synth(world, 48000.0, 256);
    std::vector<Message> held{{0, {0xB0, 64, 127}}, {0, {0xE0, 0, 0x50}}};
    for (const uint8_t note : {48, 55, 60, 64}) held.push_back({0, {0x90, note, 100}});
    synth.play(held, 256, [](int64_t) {});
    long during_runs = 0;
    for (const float sound : {3.0f, 7.0f, 0.0f, 12.0f}) {
        synth.setPort("sound", sound);
        for (int block = 0; block < 3; ++block) {
            allocations = 0;
            counting = true;
            synth.runAlone({}, 256);
            counting = false;
            during_runs += allocations.load();
            synth.serviceWorker();
        }
    }
    EXPECT_EQ(during_runs, 0);
    EXPECT_GT(*std::max_element(synth.left().begin(), synth.left().end()), 0.01f);
}

// MIDI messages as a keyboard sends them, through the router into every voice: note-ons
// that steal voices, note-offs, controllers, All Notes Off, and a burst of messages in one
// run; none of it allocates.
TEST(Realtime, MidiMessagesPlayWithoutAllocating) {
    if (!VORLANE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    World world;
    SynthRun synth(world, 48000.0, 256);
    const auto length = [](std::size_t run) { return run % 3 == 0 ? 256u : 61u; };
    std::vector<std::vector<Message>> runs(120);
    for (std::size_t b = 0; b < runs.size(); ++b) {
        const auto note = static_cast<uint8_t>(40 + (b * 7) % 48);
        const auto frame = static_cast<int64_t>((b * 37) % length(b));
        runs[b].push_back({frame, {0x90, note, 100}});
        if (b >= 9) runs[b].push_back({0, {0x80, static_cast<uint8_t>(40 + ((b - 9) * 7) % 48), 0}});
        if (b % 5 == 0) runs[b].push_back({frame, {0xB0, 1, static_cast<uint8_t>(b)}});
        if (b % 40 == 39) runs[b].push_back({length(b) - 1, {0xB0, 123, 0}});
        if (b % 4 == 2) runs[b].push_back({frame, {}, sysex(b % 8 == 2 ? 40 : 6000)});  // ignored by the router
    }
    // A burst in one run: a note struck and released 100 times, which one voice plays (its
    // gate and envelope get 200 events), then a chord.
    for (int m = 0; m < 200; ++m) runs[60].push_back({m, {static_cast<uint8_t>(m % 2 == 0 ? 0x90 : 0x80), 90, 90}});
    for (uint8_t note = 60; note < 72; ++note) runs[60].push_back({200, {0x90, note, 90}});
    for (std::vector<Message>& run : runs)  // a sequence is in time order
        std::stable_sort(run.begin(), run.end(), [](const Message& a, const Message& b) { return a.at < b.at; });
    synth.runWith(runs[0], length(0));  // a first run: whatever the first message may do once is done
    allocations = 0;
    counting = true;
    for (std::size_t b = 1; b < runs.size(); ++b) synth.runWith(runs[b], length(b));
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

// A run whose burst of MIDI outgrows the router's reserved queue has to allocate; with the
// allocator failing, the exception stays inside run: that run and the next are silent, the
// failure is reported once, and activating again brings the sound back.
TEST(Realtime, AThrowInRunSilencesTheSynthUntilItIsActivatedAgain) {
    if (!VORLANE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    World world;
    SynthRun synth(world, 48000.0, 256);
    const std::vector<Message> chord{{0, {0x90, 48, 100}}, {0, {0x90, 55, 100}}, {0, {0x90, 64, 100}}};
    const auto sounds = [&] {
        return std::any_of(synth.left().begin(), synth.left().end(), [](float v) { return v != 0.0f; });
    };
    synth.runWith(chord, 256);
    synth.runSilently(256);
    ASSERT_TRUE(sounds());

    std::vector<Message> burst;
    // More than the room reserved for a run's MIDI and what a new sound replays (lv2/midi_state.h).
    for (int m = 0; m < 6000; ++m) burst.push_back({m % 256, {static_cast<uint8_t>(m % 2 == 0 ? 0x90 : 0x80), 72, 90}});
    std::stable_sort(burst.begin(), burst.end(), [](const Message& a, const Message& b) { return a.at < b.at; });
    testing::internal::CaptureStderr();
    failing = true;
    synth.runWith(burst, 256);
    failing = false;
    const bool burst_sounds = sounds();
    synth.runSilently(256);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(burst_sounds);
    EXPECT_FALSE(sounds());
    EXPECT_EQ(errors, "vorlane.lv2: synth: run: std::bad_alloc; silent until activated again\n");
    // The panel hears it in words with its next message (one in 1600 samples).
    std::vector<PanelNote> notes;
    for (int run = 0; run < 8 && notes.empty(); ++run) {
        synth.runSilently(256);
        notes = panelNotes(synth);
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front().error.value_or(""), "std::bad_alloc");

    synth.reactivate();
    synth.runWith(chord, 256);
    synth.runSilently(256);
    EXPECT_TRUE(sounds());
}

TEST(Realtime, ActivatingAgainStartsAfresh) {
    World world;
    Running plugin(world, kDistortionUri, 44100.0, 128);
    plugin.control("over") = 5.0f;
    const std::vector<float> input = testSignal(128 * 8, 44100.0);
    const auto first = plugin.process(input, 128, [](std::size_t) {});
    plugin.reactivate();
    const auto second = plugin.process(input, 128, [](std::size_t) {});
    EXPECT_EQ(first, second);
}

TEST(Realtime, ABundleWithoutItsModuleFileRefusesToInstantiate) {
    TempFolder folder("vorlane-lv2-broken");
    const std::filesystem::path copy = folder / "vorlane.lv2";
    std::filesystem::copy(VORLANE_LV2_BUNDLE, copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "modules" / "qz-lpf.so");
    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, (copy.string() + "/").c_str());
    lilv_world_load_bundle(world, bundle);
    LilvNode* uri = lilv_new_uri(world, kFilterUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(lilv_plugin_instantiate(plugin, 48000.0, nullptr), nullptr);
    lilv_node_free(uri);
    lilv_node_free(bundle);
    lilv_world_free(world);
}

}  // namespace
}  // namespace vorlane::test::lv2
