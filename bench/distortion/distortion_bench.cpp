// The distortion and the modulation utilities through the host with their real plug-in files,
// fed by "Vorlane Bench Noise" (a streaming source that costs next to nothing), at 48 kHz in
// blocks of 1024. Figures are ns per sample of the module: the time of the whole patch less the
// time of the noise source alone, measured once at start.
//
// Beside each distortion routine, the straightforward reference of the tests
// (tests/distortion/reference_distortion.h) runs over the same input in the same process; its
// "speedup" counter is reference time / module time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/distortion/reference_distortion.h"

namespace {

constexpr int kBlock = 1024;
constexpr double kRate = 48000;
constexpr const char* kNoise = VORLANE_BENCH_PLUGIN_DIR "/bench-noise.so";
const char* const kOverNames[6] = {"x1 A", "x2 A", "x4 A", "x1 B", "x2 B", "x4 B"};

vorlane::host::HostOptions options() {
    vorlane::host::HostOptions o;
    o.sample_rate = kRate;
    o.block_size = kBlock;
    return o;
}

// Processor time of this thread, ns.
int64_t threadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double nsPerSample(int64_t total_ns, int64_t samples) {
    return static_cast<double>(total_ns) / static_cast<double>(samples);
}

// Runs `host` and a patch of the noise source alone in turn, a block each, while the benchmark
// asks; sets ns per sample of the module (the difference) and of the whole patch.
void timeModule(benchmark::State& state, vorlane::host::Host& host) {
    vorlane::host::Host noise_only(options());
    noise_only.add("noise", kNoise);
    host.run(kBlock);  // start, first values
    noise_only.run(kBlock);
    int64_t patch = 0;
    int64_t baseline = 0;
    for (auto _ : state) {
        const int64_t start = threadNs();
        host.run(kBlock);
        const int64_t middle = threadNs();
        noise_only.run(kBlock);
        patch += middle - start;
        baseline += threadNs() - middle;
    }
    const int64_t samples = static_cast<int64_t>(state.iterations()) * kBlock;
    state.counters["ns_per_sample"] = nsPerSample(patch - baseline, samples);
    state.counters["patch_ns_per_sample"] = nsPerSample(patch, samples);
}

// The distortion's pins as the benchmarks set them; "In" is the noise.
constexpr vorlane::test::distortion::Params kParams{0.8f, 0.8f, 0.9f, 0.3f, 1.2f};

void setDistortion(vorlane::host::Host& host, const std::string& name, int over) {
    host.set(name + ".Dist On", 1);
    host.set(name + ".over", over);
    host.set(name + ".Distortion", static_cast<double>(kParams.distortion));
    host.set(name + ".Gain", static_cast<double>(kParams.gain));
    host.set(name + ".Level", static_cast<double>(kParams.level));
    host.set(name + ".Soft", static_cast<double>(kParams.soft));
    host.set(name + ".Boost in", static_cast<double>(kParams.boost_in));
}

double g_reference_ns[6] = {};

// The straightforward reference, one sample at a time over a block of the same noise.
void distortionReference(benchmark::State& state) {
    const int over = static_cast<int>(state.range(0));
    vorlane::host::Host host(options());  // holds the shared tables the reference reads
    host.add("noise", kNoise);
    host.add("dist", "QZ-DIST5");
    host.connect("noise.Out", "dist.In");
    host.run(kBlock);
    auto& shared = host.engine().sharedTables();
    const vorlane::test::distortion::Tables tables{
        shared.allocate("M_QZ_S_EXP", vorlane::test::distortion::kSoftFloats).data,
        shared.allocate("M_QZ_S_TANH", vorlane::test::distortion::kSoftFloats).data,
        shared.allocate("M_QZ_TANH", vorlane::test::distortion::kTanhFloats).data};
    const std::vector<float> in(host.buffer("noise.Out"), host.buffer("noise.Out") + kBlock);
    const std::vector<float> distortion(kBlock, kParams.distortion), gain(kBlock, kParams.gain),
        level(kBlock, kParams.level), soft(kBlock, kParams.soft), boost_in(kBlock, kParams.boost_in);
    const vorlane::test::distortion::Pins pins{in.data(),    distortion.data(), gain.data(),
                                               level.data(), soft.data(),       boost_in.data()};
    std::vector<float> out(kBlock);
    vorlane::test::distortion::ReferenceDistortion reference(tables);
    reference.start(over, true);
    int64_t total = 0;
    for (auto _ : state) {
        const int64_t start = threadNs();
        for (std::size_t i = 0; i < kBlock; ++i) out[i] = static_cast<float>(reference.sample(pins, i));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        total += threadNs() - start;
    }
    g_reference_ns[over] = nsPerSample(total, static_cast<int64_t>(state.iterations()) * kBlock);
    state.counters["ns_per_sample"] = g_reference_ns[over];
    state.SetLabel(kOverNames[over]);
}
BENCHMARK(distortionReference)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void distortionPlugin(benchmark::State& state) {
    const int over = static_cast<int>(state.range(0));
    vorlane::host::Host host(options());
    host.add("noise", kNoise);
    host.add("dist", "QZ-DIST5");
    host.connect("noise.Out", "dist.In");
    setDistortion(host, "dist", over);
    timeModule(state, host);
    if (g_reference_ns[over] > 0) state.counters["speedup"] = g_reference_ns[over] / state.counters["ns_per_sample"];
    state.SetLabel(kOverNames[over]);
}
BENCHMARK(distortionPlugin)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The bypass ("Dist On" off) for scale.
void distortionBypass(benchmark::State& state) {
    vorlane::host::Host host(options());
    host.add("noise", kNoise);
    host.add("dist", "QZ-DIST5");
    host.connect("noise.Out", "dist.In");
    setDistortion(host, "dist", 0);
    host.set("dist.Dist On", 0);
    timeModule(state, host);
}
BENCHMARK(distortionBypass)->Unit(benchmark::kMicrosecond);

// A utility with every input fed by the noise (so every run condition holds) and constants on
// the pins it names.
struct Utility {
    const char* module;
    std::vector<std::string> fed;
    std::vector<std::pair<std::string, double>> fixed;
};

const Utility kUtilities[] = {
    {"QZ-6-MOD",
     {"In Lfo1", "Val Lfo1", "In Lfo2", "Val Lfo2", "In Lfo1 Dir", "Val Lfo1 Dir", "In Lfo2 dir", "Val Lfo2 Dir",
      "In SH", "Val SH", "In EG4", "Val EG4", "Run test"},
     {}},
    {"QZ-5-ALLMOD", {"In 1", "1", "In 2", "2", "In 3", "3", "In 4", "4", "In 5", "5"}, {}},
    {"QZ-MIX-MOD2", {"in", "Mod", "vcf1", "vcf2", "vca"}, {{"Mix Mod", 0.5}}},
    {"QZ-MOD KBD", {"Pitch In", "mod"}, {{"Kbd Val", 0.4}}},
    {"QZ MM", {"In", "Mod"}, {{"Val", 0.8}, {"Mod On", 0.3}}},
};

void utilityPlugin(benchmark::State& state) {
    const Utility& u = kUtilities[state.range(0)];
    vorlane::host::Host host(options());
    host.add("noise", kNoise);
    host.add("m", u.module);
    for (const std::string& pin : u.fed) host.connect("noise.Out", "m." + pin);
    for (const auto& [pin, value] : u.fixed) host.set("m." + pin, value);
    timeModule(state, host);
    state.SetLabel(u.module);
}
BENCHMARK(utilityPlugin)->DenseRange(0, std::size(kUtilities) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
