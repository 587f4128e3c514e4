// A whole generator run (settings, synthesis, finishing, file) with the designer's default
// settings at HI quality (OSC, 120 tables of 4096 samples): the reference loops once, then the
// program's fast synthesis, whose "speedup" counter is the ratio of the two wall-clock times
// ("work_ratio": the ratio of processor time summed over threads).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/settings_file.h"
#include "generator/fast_synthesis.h"
#include "generator/generator_run.h"
#include "host/outputs/temporary_folder.h"
#include "tests/generator/reference/default_settings.h"
#include "tests/generator/reference/reference_synthesis.h"

namespace {

namespace fs = std::filesystem;

// A data folder with the default HI settings and the settings file beside a program path.
class BenchFolder {
public:
    explicit BenchFolder(int quality) : folder_("qz-bench", error_) {
        if (error_) std::abort();
        const fs::path& root = folder_.path();
        fs::create_directories(root / "data" / "osc-hi");
        fs::create_directories(root / "data" / "osc-med");
        const vorlane::SettingsBlock block = vorlane::generator::reference::designerDefaultBlock(quality);
        std::ofstream(root / "data" / "data.qzw", std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()), sizeof(float) * block.size());
        const std::string data = (root / "data").string();
        const std::string target = data + (quality == 3 ? "/osc-hi/osc-sine-255.qzw" : "/osc-med/osc-sine-255.qzw");
        std::ofstream(root / "QzTonecaster.ini")
            << vorlane::settingsFileText({data + "/data.qzw", target, target, target});
    }
    std::string program() const { return (folder_.path() / "QzTonecaster.exe").string(); }

private:
    std::error_code error_;  // declared before the folder, so that it is there when the folder is made
    vorlane::host::TemporaryFolder folder_;
};

// Wall-clock seconds and processor seconds of every thread of the process, per quality.
struct Times {
    double wall = 0.0;
    double processor = 0.0;
};
Times g_reference[4];

Times timedRun(const BenchFolder& folder, const vorlane::generator::Synthesizer& synthesizer, benchmark::State& state) {
    std::FILE* console = std::tmpfile();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t processor_start = std::clock();
    const int status = vorlane::generator::runGenerator(folder.program(), console, synthesizer);
    const std::clock_t processor_end = std::clock();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::fclose(console);
    if (status != 0) state.SkipWithError("the run wrote no wave file");
    return {elapsed.count(), static_cast<double>(processor_end - processor_start) / CLOCKS_PER_SEC};
}

Times average(benchmark::State& state, const Times& total) {
    const double n = static_cast<double>(state.iterations());
    return {total.wall / n, total.processor / n};
}

void referenceRun(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const BenchFolder folder(quality);
    const vorlane::generator::reference::ReferenceSynthesizer reference;
    Times total;
    for (auto _ : state) {
        const Times t = timedRun(folder, reference, state);
        total = {total.wall + t.wall, total.processor + t.processor};
    }
    g_reference[quality] = average(state, total);
}

void fastRun(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const unsigned threads = static_cast<unsigned>(state.range(1));
    const BenchFolder folder(quality);
    const vorlane::generator::FastSynthesizer fast(threads);
    Times total;
    for (auto _ : state) {
        const Times t = timedRun(folder, fast, state);
        total = {total.wall + t.wall, total.processor + t.processor};
    }
    const Times mean = average(state, total);
    if (g_reference[quality].wall > 0.0) {
        // speedup: wall-clock ratio; work_ratio: processor time of all threads, which other
        // load on the machine disturbs far less.
        state.counters["speedup"] = g_reference[quality].wall / mean.wall;
        state.counters["work_ratio"] = g_reference[quality].processor / mean.processor;
    }
}

// Args: quality (2 MED, 3 HI); for the fast runs also the thread count (0: every core).
BENCHMARK(referenceRun)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(fastRun)->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
