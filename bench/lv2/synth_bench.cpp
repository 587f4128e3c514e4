// "Vorlane Synth" at 48 kHz with 8 held notes (every voice of the bundled patch busy):
//   synthThroughLilv/B      the bundle's plug-in run by lilv in blocks of B, MIDI as atoms;
//   synthInHostLibrary/B    the same patch built and run by the host library, as `vorlane
//                           render` runs it (without writing a file).
// Counters: rtf = seconds of audio per second of CPU; voice_sample = CPU time per sample of
// one voice. The wrapper's cost is synthThroughLilv/256 over synthInHostLibrary/256, each run
// in a process of its own (--benchmark_filter) with address randomisation off (setarch -R):
// otherwise where code and data land swings either figure by 20-35 %.
#include <benchmark/benchmark.h>
#include <lilv/lilv.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "bench/lv2/urid_map.h"
#include "host/api/host.h"
#include "host/patch/patch.h"
#include "host/patch/patch_build.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kNotes = 8;
constexpr uint8_t kChord[kNotes] = {48, 52, 55, 60, 64, 67, 72, 76};

using Map = vorlane::bench::UridMap;

void setCounters(benchmark::State& state, int block) {
    state.counters["rtf"] = benchmark::Counter(block / kRate, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["voice_sample"] =
        benchmark::Counter(static_cast<double>(block) * kNotes,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void synthThroughLilv(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, VORLANE_LV2_BUNDLE "/");
    lilv_world_load_bundle(world, bundle);
    LilvNode* uri = lilv_new_uri(world, "urn:vorlane:lv2:synth");
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);

    Map map;
    LV2_URID_Map map_feature_data{&map, Map::callback};
    int32_t max_block = block;
    LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, map.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                                     map.map(LV2_ATOM__Int), &max_block},
                                    {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature map_feature{LV2_URID__map, &map_feature_data};
    const LV2_Feature options_feature{LV2_OPTIONS__options, options};
    const LV2_Feature* features[] = {&map_feature, &options_feature, nullptr};
    LilvInstance* instance = lilv_plugin_instantiate(plugin, kRate, features);
    if (instance == nullptr) {
        state.SkipWithError("cannot instantiate the synth");
        return;
    }
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> controls(ports, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, controls.data());
    std::vector<float> left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
    std::array<uint64_t, 512> sequence_memory{};
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(sequence_memory.data());
    lilv_instance_connect_port(instance, 0, sequence);
    lilv_instance_connect_port(instance, 1, left.data());
    lilv_instance_connect_port(instance, 2, right.data());
    // The controls to their defaults; the panel's notify output stays unconnected (the plug-in
    // then writes nothing there), never a control's float.
    LilvNode* atom_port = lilv_new_uri(world, LV2_ATOM__AtomPort);
    for (uint32_t i = 3; i < ports; ++i) {
        const bool atom = lilv_port_is_a(plugin, lilv_plugin_get_port_by_index(plugin, i), atom_port);
        lilv_instance_connect_port(instance, i, atom ? nullptr : &controls[i]);
    }
    lilv_node_free(atom_port);
    lilv_instance_activate(instance);

    // The chord in the first run, then nothing: the notes are held.
    sequence->atom.type = map.map(LV2_ATOM__Sequence);
    lv2_atom_sequence_clear(sequence);
    for (const uint8_t note : kChord) {
        struct {
            LV2_Atom_Event event;
            uint8_t bytes[8];
        } midi{};
        midi.event.body.type = map.map(LV2_MIDI__MidiEvent);
        midi.event.body.size = 3;
        midi.bytes[0] = 0x90;
        midi.bytes[1] = note;
        midi.bytes[2] = 100;
        lv2_atom_sequence_append_event(sequence, sizeof sequence_memory, &midi.event);
    }
    lilv_instance_run(instance, static_cast<uint32_t>(block));
    lv2_atom_sequence_clear(sequence);

    for (auto _ : state) {
        lilv_instance_run(instance, static_cast<uint32_t>(block));
        benchmark::DoNotOptimize(left.data());
    }
    setCounters(state, block);
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
    lilv_node_free(uri);
    lilv_node_free(bundle);
    lilv_world_free(world);
}

void synthInHostLibrary(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    vorlane::host::Patch patch = vorlane::host::readPatch(VORLANE_LV2_BUNDLE "/vorlane-synth.json");
    vorlane::host::HostOptions options;
    options.plugin_folder = VORLANE_LV2_BUNDLE "/modules";
    options.sample_rate = kRate;
    options.block_size = block;
    options.data_root = patch.data_root;
    vorlane::host::Host host(options);
    vorlane::host::buildPatch(patch, host);
    host.start();  // the chord then reaches the router in the first block, as through the plug-in
    for (const uint8_t note : kChord) {
        vorlane::host::PinValue value;
        value.bytes = {0x90, note, 100};
        host.at(0, "router.MIDI In", value);
    }
    host.run(block);
    for (auto _ : state) host.run(block);
    setCounters(state, block);
}

BENCHMARK(synthThroughLilv)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(synthInHostLibrary)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
