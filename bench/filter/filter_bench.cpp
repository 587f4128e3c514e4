// Multimode filter speed, per mode family, driven through the host exactly as a patch runs, beside
// the straightforward per-sample reference of the tests on the same signals.
//
// The host runs 16 filter instances at 48 kHz in blocks of 1024, all reading the same sources
// (a square on In, a saw sweeping Cutoff over −1.1 … 1.1 at 3 Hz so that every sample has a new
// cutoff, or a held Cutoff), so the sources' own cost is spread thin. Figures: ns per
// instance-sample and instances per core in real time (1e9 / (48000 · ns)). The reference runs
// one instance over the same input samples (recorded from the host) with the same block loop.
// Before timing, each configuration checks that the plug-in's output equals the reference's.
// At the end a table gives, per family, reference ns / plug-in ns (≥ 1: the plug-in is faster).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "host/engine/denormals.h"
#include "tests/filter/filter_rig.h"

namespace {

constexpr double kRate = 48000;
constexpr int kBlock = 1024;
constexpr int kInstances = 16;
constexpr int kRecordedBlocks = 8;

struct Family {
    const char* name;
    int mode;
    float res;
};
const Family kFamilies[] = {
    {"bypass", vorlane::test::filter_reference::kBypass, 0.0f},
    {"NoRes", vorlane::test::filter_reference::kNoRes, 0.0f},
    {"HP", vorlane::test::filter_reference::kHP, 0.0f},
    {"LoM", vorlane::test::filter_reference::kLoM, 0.6f},
    {"Hq", vorlane::test::filter_reference::kHq, 0.6f},
    {"BP18a", vorlane::test::filter_reference::kBP18a, 0.6f},
    {"SvLp", vorlane::test::filter_reference::kSvLp, 0.6f},
    {"RsvLp", vorlane::test::filter_reference::kRsvLp, 0.6f},
    {"Mg*", vorlane::test::filter_reference::kMg, 0.6f},
    {"Synthi*", vorlane::test::filter_reference::kSynthi, 0.6f},
};

// Sources and filters; Cutoff from the saw when `moving`, else held at 0.6. Recording (for the
// check against the reference) only when asked: a recording grows without end.
struct BenchHost {
    vorlane::host::Host host;
    BenchHost(const Family& family, bool moving, bool recording) : host(vorlane::test::filter::hostAt(kRate, kBlock)) {
        host.add("in", "signal");
        host.set("in.Shape", "square");
        host.set("in.Frequency", 110.0);
        host.set("in.Level", 0.5);
        if (recording) host.record("in.Out");
        if (moving) {
            host.add("cut", "signal");
            host.set("cut.Shape", "saw");
            host.set("cut.Frequency", 3.0);
            host.set("cut.Level", 1.1);
            if (recording) host.record("cut.Out");
        }
        for (int i = 0; i < kInstances; ++i) {
            const std::string f = vorlane::test::filter::numbered("f", static_cast<std::size_t>(i));
            host.add(f, vorlane::test::filter::kModule);
            host.set(f + ".Mode", family.mode);
            host.set(f + ".Res", static_cast<double>(family.res));
            host.set(f + ".SVF Poles", 0.3);
            if (moving)
                host.connect("cut.Out", f + ".Cutoff");
            else
                host.set(f + ".Cutoff", 0.6);
            host.connect("in.Out", f + ".In");
        }
        if (recording) host.record("f0.Out");
    }
};

// The reference's inputs: the host's own source samples.
struct Inputs {
    std::vector<float> in, cutoff;
    bool equal = true;  // the plug-in's output equals the reference's over the recorded blocks
};

Inputs recordInputs(const Family& family, bool moving) {
    BenchHost b(family, moving, true);
    b.host.run(kRecordedBlocks * kBlock);
    Inputs inputs;
    inputs.in = b.host.recorded("in.Out");
    inputs.cutoff = moving ? b.host.recorded("cut.Out") : std::vector<float>(inputs.in.size(), 0.6f);
    vorlane::test::filter::Signals signals{inputs.in, inputs.cutoff, std::vector<float>(inputs.in.size(), family.res),
                                           std::vector<float>(inputs.in.size(), 0.3f)};
    // The host resets at start before the sources run: the caches start beside Cutoff and Res of 0
    // (wired), or beside the set values (unwired).
    std::vector<vorlane::test::filter::ReferenceEvent> events;
    if (!moving) events.push_back({0, -1});
    const auto expected = vorlane::test::filter::referenceRun(signals, family.mode, static_cast<float>(kRate), events);
    inputs.equal = vorlane::test::filter::firstDifference(b.host.recorded("f0.Out"), expected) == expected.size();
    return inputs;
}

void report(benchmark::State& state, double instance_samples) {
    state.counters["ns_per_sample"] =
        benchmark::Counter(instance_samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["instances_per_core_48k"] =
        benchmark::Counter(instance_samples / kRate, benchmark::Counter::kIsRate);
}

void pluginMode(benchmark::State& state, Family family, bool moving) {
    if (!recordInputs(family, moving).equal) {
        state.SkipWithError("the plug-in's output differs from the reference");
        return;
    }
    BenchHost b(family, moving, false);
    b.host.run(kBlock);
    for (auto _ : state) b.host.run(kBlock);
    report(state, static_cast<double>(state.iterations()) * kBlock * kInstances);
}

void referenceMode(benchmark::State& state, Family family, bool moving) {
    const Inputs inputs = recordInputs(family, moving);
    const vorlane::test::filter_reference::Tables tables(static_cast<float>(kRate));
    vorlane::test::filter_reference::Filter filter(tables, static_cast<float>(kRate), family.mode);
    std::vector<float> out(kBlock);
    const vorlane::host::DenormalsOff denormals_off;
    std::size_t at = 0;
    for (auto _ : state) {
        const float* in = inputs.in.data() + at;
        const float* cutoff = inputs.cutoff.data() + at;
        for (int i = 0; i < kBlock; ++i)
            out[static_cast<std::size_t>(i)] = filter.process(in[i], cutoff[i], family.res, 0.3f);
        benchmark::DoNotOptimize(out.data());
        at = (at + kBlock) % inputs.in.size();
    }
    report(state, static_cast<double>(state.iterations()) * kBlock);
}

// Collects ns per sample by benchmark name for the ratio table: the median of repetitions
// (--benchmark_repetitions=N) where there are several, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("ns_per_sample");
            if (found == run.counters.end() || run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") figures_[run.run_name.str()] = found->second.value;
            } else if (run.repetitions <= 1) {
                figures_[run.benchmark_name()] = found->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        std::printf("\n%-10s %-7s %14s %14s %8s %18s\n", "family", "cutoff", "plug-in ns", "reference ns", "ratio",
                    "instances/core");
        for (const Family& family : kFamilies)
            for (const char* cutoff : {"moving", "held"}) {
                const std::string suffix = std::string("/") + family.name + "/" + cutoff;
                const auto plugin = figures_.find("pluginMode" + suffix);
                const auto reference = figures_.find("referenceMode" + suffix);
                if (plugin == figures_.end() || reference == figures_.end()) continue;
                std::printf("%-10s %-7s %14.2f %14.2f %8.2f %18.0f\n", family.name, cutoff, plugin->second,
                            reference->second, reference->second / plugin->second, 1e9 / (kRate * plugin->second));
            }
    }

private:
    std::map<std::string, double> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Family& family : kFamilies)
        for (bool moving : {true, false}) {
            const std::string suffix = std::string("/") + family.name + (moving ? "/moving" : "/held");
            benchmark::RegisterBenchmark(("pluginMode" + suffix).c_str(), pluginMode, family, moving)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("referenceMode" + suffix).c_str(), referenceMode, family, moving)
                ->Unit(benchmark::kMicrosecond);
        }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
