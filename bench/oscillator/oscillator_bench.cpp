// Oscillator speed, driven through the host exactly as a patch runs: a loader at HI quality and a
// bank of voices at 48 kHz, blocks of 1024. Reported per voice-sample and as voices per core in
// real time (1e9 / (48000 · ns per voice-sample)).
#include <benchmark/benchmark.h>

#include <string>

#include "host/api/host.h"
#include "tests/oscillator/oscillator_wave_fixture.h"

namespace {

constexpr double kRate = 48000;
constexpr int kBlock = 1024;

float sawTable(int k, int i) {  // any table content will do; a saw with fewer harmonics up the bands
    return static_cast<float>(i) / 4096.0f - 0.5f + static_cast<float>(k) * 1e-4f;
}

// Voices at pitches spread over the keyboard, all inside the band-crossfade range.
double pitchOf(int voice) { return 0.2 + 0.04 * voice; }

void addLoader(vorlane::host::Host& host, const vorlane::test::oscillator::DataFolder& data,
               const std::string& module) {
    host.add("ld", module);
    host.set("ld.Datas Path", data.dataPath());
    host.set("ld.Wave Quality", 3);
}

void addVoice(vorlane::host::Host& host, const std::string& name, const std::string& module, int voice) {
    host.add(name, module);
    host.set(name + ".Wave Quality", 3);
    host.set(name + ".Volt in", pitchOf(voice));
    host.set(name + ".Interpolation lookup", 1);
    host.set(name + ".Mix Sub", 0.25);
    host.set(name + ".Sub Pitch", -0.1);
    host.set(name + ".Wide mod", 0.1);
    for (const char* gain : {"Test1", "Test2", "Test3"}) host.connect(std::string("ld.") + gain, name + "." + gain);
}

// "v" + std::to_string(v) trips a false -Wrestrict of GCC 12 at -O3; append instead.
std::string voiceName(const char* prefix, int voice) {
    std::string name(prefix);
    name += std::to_string(voice);
    return name;
}

void report(benchmark::State& state, int64_t voices) {
    const double voice_samples = static_cast<double>(state.iterations()) * kBlock * voices;
    // Rates are per second of CPU time; inverted, the first is seconds per 1e9 voice-samples = ns each.
    state.counters["ns_per_voice_sample"] =
        benchmark::Counter(voice_samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["voices_per_core_48k"] = benchmark::Counter(voice_samples / kRate, benchmark::Counter::kIsRate);
}

// Free-running routine, HI quality, "Interpolation lookup" on: six banded table reads a sample.
void freeRunningHighQualityBandCrossfade(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    vorlane::test::oscillator::DataFolder data;
    data.write(3, 0, 0, sawTable);
    vorlane::host::HostOptions options;
    options.sample_rate = kRate;
    options.block_size = kBlock;
    vorlane::host::Host host(options);
    addLoader(host, data, "INIT QZ Oscillator 2 ns");
    for (int v = 0; v < voices; ++v) addVoice(host, voiceName("v", v), "QZ Oscillator 2 nosync", v);
    host.run(kBlock);
    for (auto _ : state) host.run(kBlock);
    report(state, voices);
}
// 1 voice: its tables stay in the nearest cache; 16 voices on 16 different bands: 1.5 MB of tables.
BENCHMARK(freeRunningHighQualityBandCrossfade)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// Sync routine: one qz-osc2-ns master drives `voices` - 1 qz-osc2 slaves (soft sync at every master
// wrap), with the blend into the unsynced copy off ("Sync BLT" 0) or on ("Sync BLT" 4, J = 0.625:
// two more table reads a sample). The figure is the average over all voices, master included.
void syncRoutine(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int sync_blt = static_cast<int>(state.range(1));
    vorlane::test::oscillator::DataFolder data;
    data.write(3, 0, 0, sawTable);
    vorlane::host::HostOptions options;
    options.sample_rate = kRate;
    options.block_size = kBlock;
    vorlane::host::Host host(options);
    host.add("mld", "INIT QZ Oscillator 2 ns");
    host.set("mld.Datas Path", data.dataPath());
    host.set("mld.Wave Quality", 3);
    host.add("master", "QZ Oscillator 2 nosync");
    host.set("master.Wave Quality", 3);
    host.set("master.Volt in", 0.3);
    addLoader(host, data, "INIT QZ Oscillator 2");
    for (int v = 1; v < voices; ++v) {
        const std::string name = voiceName("s", v);
        addVoice(host, name, "QZ Oscillator 2", v);
        host.set(name + ".Sync On", 1);
        host.set(name + ".Soft Sync", 1);
        host.set(name + ".Sync BLT", sync_blt);
        host.set(name + ".Sync RP", 0.7);
        host.connect("master.Sync out", name + ".Sync in");
        host.connect("master.Delta out", name + ".Delta sync in");
        host.connect("master.kw out", name + ".kw in");
        host.connect("master.vh out", name + ".vh in");
    }
    host.run(kBlock);
    for (auto _ : state) host.run(kBlock);
    report(state, voices);
}
BENCHMARK(syncRoutine)->ArgsProduct({{2, 16}, {0, 4}})->ArgNames({"voices", "blt"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
