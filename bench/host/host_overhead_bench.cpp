// The host's overhead: a chain of eight copy modules (the "Vorlane Test Copy" plug-in, loaded
// and run by the host) against the same eight copies done directly in a loop.
// Compare hostChain/N with directChain/N: the ratio is the host's cost at block size N.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <string>

#include <vector>

#include "host/api/host.h"

namespace {

constexpr int kChain = 8;

// Buffers for the direct loops laid out as the host lays out its own (a block plus 64 floats
// apart), so that both sides meet the same cache and store/load behaviour.
struct DirectBuffers {
    explicit DirectBuffers(int block)
        : stride(static_cast<std::size_t>(block) + 64), memory(stride * (kChain + 1) + 64, 0.5f) {}
    float* operator[](int k) {
        const auto aligned = (reinterpret_cast<std::uintptr_t>(memory.data()) + 63) & ~std::uintptr_t{63};
        return reinterpret_cast<float*>(aligned) + stride * static_cast<std::size_t>(k);
    }
    std::size_t stride;
    std::vector<float> memory;
};

// The copy loop of the plug-in, kept out of line so the compiler treats it the same way.
__attribute__((noinline)) void copyBlock(const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = in[i];
}

void directChain(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    DirectBuffers buffers(block);
    for (auto _ : state) {
        for (int k = 0; k < kChain; ++k) copyBlock(buffers[k], buffers[k + 1], block);
        benchmark::DoNotOptimize(buffers[kChain]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * block);
}

// Instance k of the chain, or one of its pins. Built by appending: GCC 12 at -O3 warns
// falsely (-Wrestrict) about "c" + std::to_string(k).
std::string copyInstance(int k, const char* pin = nullptr) {
    std::string name = "c";
    name += std::to_string(k);
    if (pin != nullptr) {
        name += '.';
        name += pin;
    }
    return name;
}

vorlane::host::HostOptions chainOptions(int block) {
    vorlane::host::HostOptions options;
    options.plugin_folder = VORLANE_TEST_PLUGIN_DIR;
    options.block_size = block;
    return options;
}

// kChain copy modules wired in a row, fed a constant 0.5.
void wireCopyChain(vorlane::host::Host& host) {
    for (int k = 0; k < kChain; ++k) host.add(copyInstance(k), "Vorlane Test Copy");
    for (int k = 0; k + 1 < kChain; ++k) host.connect(copyInstance(k, "Out"), copyInstance(k + 1, "In"));
    host.set("c0.In", 0.5);
}

void hostChain(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    vorlane::host::Host host(chainOptions(block));
    wireCopyChain(host);
    host.run(block);  // start, first values
    for (auto _ : state) {
        host.run(block);
        benchmark::DoNotOptimize(host.buffer("c7.Out"));
    }
    if (host.buffer("c7.Out")[block - 1] != 0.5f) state.SkipWithError("the chain did not copy");
    state.SetItemsProcessed(state.iterations() * block);
}

// Both side by side, alternating in batches of blocks and timed by the thread's processor
// clock, so that other work on the machine weighs on neither; the counter "host/direct" is
// the ratio of their times (1.05 = the host adds 5 %).
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void hostOverDirect(benchmark::State& state) {
    constexpr int kBatch = 64;
    const int block = static_cast<int>(state.range(0));
    vorlane::host::Host host(chainOptions(block));
    wireCopyChain(host);
    host.run(block);
    DirectBuffers buffers(block);
    double direct = 0.0;
    double hosted = 0.0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int b = 0; b < kBatch; ++b) {
            for (int k = 0; k < kChain; ++k) copyBlock(buffers[k], buffers[k + 1], block);
            benchmark::ClobberMemory();
        }
        const double t1 = threadSeconds();
        for (int b = 0; b < kBatch; ++b) host.run(block);
        benchmark::ClobberMemory();
        const double t2 = threadSeconds();
        direct += t1 - t0;
        hosted += t2 - t1;
    }
    state.counters["host/direct"] = hosted / direct;
}

}  // namespace

BENCHMARK(directChain)->Arg(64)->Arg(1024);
BENCHMARK(hostChain)->Arg(64)->Arg(1024);
BENCHMARK(hostOverDirect)->Arg(64)->Arg(1024);
BENCHMARK_MAIN();
