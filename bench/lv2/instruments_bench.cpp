// Instruments through lilv, side by side in one run, by one harness: "Vorlane Synth" beside
// mda JX10 and synthv1 (Debian's mda-lv2 and synthv1-lv2), at 48 kHz, with no note (idle), one
// note and eight notes held (struck in the first run, never released), in blocks of 64, 256 and
// 1024. Counter ns_sample = CPU time per sample in nanoseconds (shown with an "s" after it).
//
// Then the voice section's own cost, through the host library: the bundled patch with one note
// held (one voice awake, seven asleep) beside the same voice's modules written out once, without a
// section, as a patch of their own (`voiceModulesAlone`).
//
// synthv1 loads Qt: run with QT_QPA_PLATFORM=offscreen (set here when unset).
#include <benchmark/benchmark.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/lv2/urid_map.h"
#include "host/api/host.h"
#include "host/patch/patch.h"
#include "host/patch/patch_build.h"

namespace {

constexpr double kRate = 48000.0;
constexpr uint8_t kChord[8] = {48, 52, 55, 60, 64, 67, 72, 76};

using Map = vorlane::bench::UridMap;

void perSample(benchmark::State& state, int block) {
    state.counters["ns_sample"] = benchmark::Counter(
        static_cast<double>(block) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One world for every instrument: the system's bundles and ours.
LilvWorld* world() {
    static LilvWorld* const kWorld = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        LilvWorld* made = lilv_world_new();
        lilv_world_load_all(made);
        LilvNode* bundle = lilv_new_file_uri(made, nullptr, VORLANE_LV2_BUNDLE "/");
        lilv_world_load_bundle(made, bundle);
        lilv_node_free(bundle);
        return made;
    }();
    return kWorld;
}

// Every port connected: audio to buffers, controls at their defaults, the MIDI atom input to a
// sequence, other atom ports to empty room.
void instrument(benchmark::State& state, const char* uri_text) {
    const int notes = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    LilvWorld* lv2 = world();
    LilvNode* uri = lilv_new_uri(lv2, uri_text);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lv2), uri);
    lilv_node_free(uri);
    if (plugin == nullptr) {
        state.SkipWithError("plug-in not installed");
        return;
    }
    Map map;
    LV2_URID_Map map_data{&map, Map::callback};
    int32_t max_block = block;
    LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, map.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                                     map.map(LV2_ATOM__Int), &max_block},
                                    {LV2_OPTIONS_INSTANCE, 0, map.map(LV2_BUF_SIZE__nominalBlockLength),
                                     sizeof(int32_t), map.map(LV2_ATOM__Int), &max_block},
                                    {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature map_feature{LV2_URID__map, &map_data};
    const LV2_Feature options_feature{LV2_OPTIONS__options, options};
    const LV2_Feature bounded{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    const LV2_Feature* features[] = {&map_feature, &options_feature, &bounded, nullptr};
    LilvInstance* instance = lilv_plugin_instantiate(plugin, kRate, features);
    if (instance == nullptr) {
        state.SkipWithError("cannot instantiate");
        return;
    }

    LilvNode* audio = lilv_new_uri(lv2, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri(lv2, LV2_CORE__ControlPort);
    LilvNode* atom = lilv_new_uri(lv2, LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri(lv2, LV2_CORE__InputPort);
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> defaults(ports, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    std::vector<float> controls(ports, 0.0f);
    std::vector<std::vector<float>> buffers;
    std::vector<std::unique_ptr<std::array<uint64_t, 1024>>> atoms;
    LV2_Atom_Sequence* midi = nullptr;
    std::vector<LV2_Atom_Sequence*> atom_outputs;
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        if (lilv_port_is_a(plugin, port, audio)) {
            buffers.emplace_back(static_cast<std::size_t>(block), 0.0f);
            lilv_instance_connect_port(instance, i, buffers.back().data());
        } else if (lilv_port_is_a(plugin, port, control)) {
            controls[i] = std::isnan(defaults[i]) ? 0.0f : defaults[i];
            lilv_instance_connect_port(instance, i, &controls[i]);
        } else if (lilv_port_is_a(plugin, port, atom)) {
            atoms.push_back(std::make_unique<std::array<uint64_t, 1024>>());
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(atoms.back()->data());
            sequence->atom.type = map.map(LV2_ATOM__Sequence);
            lv2_atom_sequence_clear(sequence);
            if (lilv_port_is_a(plugin, port, input) && midi == nullptr)
                midi = sequence;
            else
                atom_outputs.push_back(sequence);
            lilv_instance_connect_port(instance, i, sequence);
        } else {
            lilv_instance_connect_port(instance, i, nullptr);
        }
    }
    lilv_node_free(audio);
    lilv_node_free(control);
    lilv_node_free(atom);
    lilv_node_free(input);
    const auto room = [&] {
        for (LV2_Atom_Sequence* out : atom_outputs) {
            out->atom.type = 0;
            out->atom.size = sizeof(std::array<uint64_t, 1024>) - sizeof(LV2_Atom);
        }
    };
    lilv_instance_activate(instance);

    for (int n = 0; n < notes && midi != nullptr; ++n) {
        struct {
            LV2_Atom_Event event;
            uint8_t bytes[8];
        } message{};
        message.event.body.type = map.map(LV2_MIDI__MidiEvent);
        message.event.body.size = 3;
        message.bytes[0] = 0x90;
        message.bytes[1] = kChord[n];
        message.bytes[2] = 100;
        lv2_atom_sequence_append_event(midi, sizeof(std::array<uint64_t, 1024>), &message.event);
    }
    room();
    lilv_instance_run(instance, static_cast<uint32_t>(block));
    if (midi != nullptr) lv2_atom_sequence_clear(midi);
    // A second of warm-up: attacks and decays done, idle voices asleep.
    for (int done = 0; done < 48000; done += block) {
        room();
        lilv_instance_run(instance, static_cast<uint32_t>(block));
    }

    for (auto _ : state) {
        room();
        lilv_instance_run(instance, static_cast<uint32_t>(block));
        benchmark::DoNotOptimize(buffers.data());
    }
    perSample(state, block);
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
}

void vorlaneSynth(benchmark::State& state) { instrument(state, "urn:vorlane:lv2:synth"); }
void mdaJx10(benchmark::State& state) { instrument(state, "http://drobilla.net/plugins/mda/JX10"); }
void synthv1(benchmark::State& state) { instrument(state, "http://synthv1.sourceforge.net/lv2"); }

void instrumentArgs(benchmark::internal::Benchmark* bench) {
    for (const int block : {64, 256, 1024})
        for (const int notes : {0, 1, 8}) bench->Args({notes, block});
}

BENCHMARK(vorlaneSynth)->Apply(instrumentArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(mdaJx10)->Apply(instrumentArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(synthv1)->Apply(instrumentArgs)->Unit(benchmark::kMicrosecond);

// ---- a sounding voice against its modules alone, in the host library ----

nlohmann::json synthDocument() {
    std::ifstream stream(VORLANE_LV2_BUNDLE "/vorlane-synth.json");
    return nlohmann::json::parse(stream);
}

// The bundled patch's voice written out once: a midi-voice as its note, the voice's instances
// at the top, no section.
nlohmann::json voiceWrittenOut() {
    nlohmann::json document = synthDocument();
    const nlohmann::json voice = document["voice"];
    document.erase("voice");
    document.erase("lv2");
    document["modules"].push_back({{"name", "note"}, {"module", "midi-voice"}, {"pins", {{"Voice", 0}}}});
    for (const auto& module : voice["modules"]) document["modules"].push_back(module);
    document["connections"] = nlohmann::json::array({{"router.MIDI Out", "note.MIDI In"}});
    for (const auto& wire : voice["connections"])  // a midi-voice has no "Active": those pins stay at 0
        if (wire[0] != "note.Active") document["connections"].push_back(wire);
    return document;
}

void runPatch(benchmark::State& state, const nlohmann::json& document) {
    const int block = static_cast<int>(state.range(0));
    vorlane::host::Patch patch = vorlane::host::parsePatch(document, VORLANE_LV2_BUNDLE);
    vorlane::host::HostOptions options;
    options.plugin_folder = VORLANE_LV2_BUNDLE "/modules";
    options.sample_rate = kRate;
    options.block_size = block;
    options.data_root = patch.data_root;
    vorlane::host::Host host(options);
    vorlane::host::buildPatch(patch, host);
    host.start();
    vorlane::host::PinValue value;
    value.bytes = {0x90, 60, 100};
    host.at(0, "router.MIDI In", value);
    host.run(48000);
    for (auto _ : state) host.run(block);
    perSample(state, block);
}

void oneVoiceInSection(benchmark::State& state) { runPatch(state, synthDocument()); }
void voiceModulesAlone(benchmark::State& state) { runPatch(state, voiceWrittenOut()); }

BENCHMARK(oneVoiceInSection)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(voiceModulesAlone)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
