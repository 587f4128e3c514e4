// One voice as a user builds it, through the host with the real plug-in files at 48 kHz in
// blocks of 1024: a loader feeding "QZ Oscillator 2 nosync" at HI quality with band crossfade
// ("Interpolation lookup" on), then the voice's stages in a row — the distortion at 4× (or 1×)
// and "QZ MM" as the amplifier. Reported per voice-sample and as voices per core in real time
// (1e9 / (48000 · ns per voice-sample)).
//
// The stages are a list: a filter goes in as one more row before the distortion, e.g.
//   {"flt", "QZ-LPF over Vorlane", "In", "Out", {{"Mode", 5}, {"Res", 0.4}}, {"Cutoff"}},
// where the last field names the inputs that follow the shared moving control ("sweep").
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "host/api/host.h"
#include "tests/oscillator/oscillator_wave_fixture.h"

namespace {

constexpr double kRate = 48000;
constexpr int kBlock = 1024;

struct Stage {
    const char* name;
    const char* module;
    const char* in;
    const char* out;
    std::vector<std::pair<std::string, double>> pins;
    std::vector<std::string> swept = {};  // inputs wired to the shared moving control
};

std::vector<Stage> voiceStages(int over) {
    return {
        // The filter in Mg* (oversampled, saturating) with its cutoff moving every sample.
        {"flt", "QZ-LPF over Vorlane", "In", "Out", {{"Mode", 5}, {"Res", 0.4}}, {"Cutoff"}},
        {"dist",
         "QZ-DIST5",
         "In",
         "Out",
         {{"Dist On", 1},
          {"over", over},
          {"Distortion", 0.7},
          {"Soft", 0.3},
          {"Boost in", 1.5},
          {"Gain", 0.8},
          {"Level", 1.0}}},
        {"amp", "QZ MM", "In", "Output", {{"Val", 0.7}}},
    };
}

float sawTable(int k, int i) { return static_cast<float>(i) / 4096.0f - 0.5f + static_cast<float>(k) * 1e-4f; }

// "v" + std::to_string(v) trips a false -Wrestrict of GCC 12 at -O3; append instead.
std::string named(const char* prefix, int voice) {
    std::string name(prefix);
    name += std::to_string(voice);
    return name;
}

void addVoice(vorlane::host::Host& host, int voice, const std::vector<Stage>& stages) {
    const std::string osc = named("osc", voice);
    host.add(osc, "QZ Oscillator 2 nosync");
    host.set(osc + ".Wave Quality", 3);
    host.set(osc + ".Volt in", 0.2 + 0.04 * voice);
    host.set(osc + ".Interpolation lookup", 1);
    host.set(osc + ".Mix Sub", 0.25);
    host.set(osc + ".Sub Pitch", -0.1);
    host.set(osc + ".Wide mod", 0.1);
    for (const char* gain : {"Test1", "Test2", "Test3"}) host.connect(std::string("ld.") + gain, osc + "." + gain);
    std::string previous = osc + ".Mix out";
    for (const Stage& stage : stages) {
        const std::string name = named(stage.name, voice);
        host.add(name, stage.module);
        for (const auto& [pin, value] : stage.pins) host.set(name + "." + pin, value);
        for (const std::string& pin : stage.swept) host.connect("sweep.Out", name + "." + pin);
        host.connect(previous, name + "." + stage.in);
        previous = name + "." + stage.out;
    }
}

void voicePlugins(benchmark::State& state) {
    const int over = static_cast<int>(state.range(0));
    const int voices = static_cast<int>(state.range(1));
    const std::vector<Stage> stages = voiceStages(over);
    vorlane::test::oscillator::DataFolder data;
    data.write(3, 0, 0, sawTable);
    vorlane::host::HostOptions options;
    options.sample_rate = kRate;
    options.block_size = kBlock;
    vorlane::host::Host host(options);
    host.add("ld", "INIT QZ Oscillator 2 ns");
    host.set("ld.Datas Path", data.dataPath());
    host.set("ld.Wave Quality", 3);
    bool swept = false;
    for (const Stage& stage : stages) swept = swept || !stage.swept.empty();
    if (swept) {  // a slow sine of ±0.2, shared by every voice
        host.add("sweep", "signal");
        host.set("sweep.Frequency", 0.5);
        host.set("sweep.Level", 0.2);
    }
    for (int v = 0; v < voices; ++v) addVoice(host, v, stages);
    host.run(kBlock);
    for (auto _ : state) host.run(kBlock);
    const double voice_samples = static_cast<double>(state.iterations()) * kBlock * voices;
    state.counters["ns_per_voice_sample"] =
        benchmark::Counter(voice_samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["voices_per_core_48k"] = benchmark::Counter(voice_samples / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(voicePlugins)->ArgsProduct({{2, 0}, {1, 8}})->ArgNames({"over", "voices"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
