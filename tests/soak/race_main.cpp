// Instances of the bundle's plug-ins on eight threads at once, as hosts run them: for each
// plug-in in turn, then for all of them mixed, every thread makes an instance (at a rate and
// block length of its own), activates it, runs it for a while with MIDI, moving controls and
// input, a patch chosen where the plug-in takes one (loaded by its worker on yet another
// thread), deactivates and frees it, and starts again. Built with ThreadSanitizer
// (scripts/tsan) it shows every data race between instances: the tables a module shares, the
// wave blocks the loaders share, the host library's own state. Fails on a non-finite sample or
// a log message as well.
//
//   lv2_race BUNDLE SECONDS [SEED]
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/soak/hosted_plugin.h"
#include "tests/soak/random_play.h"
#include "tests/soak/soak_patches.h"

namespace vorlane::test::soak {
namespace {

constexpr int kThreads = 8;
using Clock = std::chrono::steady_clock;

struct Tally {
    std::atomic<uint64_t> instances{0};
    std::atomic<uint64_t> runs{0};
    std::atomic<uint64_t> non_finite{0};
    std::atomic<uint64_t> failures{0};
};

class Race {
public:
    Race(const std::string& bundle_folder, uint64_t seed)
        : bundle_(bundle_folder),
          seed_(seed),
          patch_folder_(std::filesystem::temp_directory_path() / ("vorlane-race-" + std::to_string(seed))),
          patches_(writeSoakPatches(bundle_folder, patch_folder_)) {}
    ~Race() {
        std::error_code ignored;
        std::filesystem::remove_all(patch_folder_, ignored);
    }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    int run(double seconds) {
        const auto& plugins = bundle_.plugins();
        const double phase = seconds / static_cast<double>(plugins.size() + 1);
        uint64_t faults = 0;
        for (std::size_t p = 0; p <= plugins.size(); ++p) {
            const bool mixed = p == plugins.size();
            faults += phaseOf(mixed ? nullptr : &plugins[p], phase, mixed ? "all plug-ins mixed" : plugins[p].uri);
        }
        for (const std::string& message : bundle_.log().take()) {
            ++faults;
            std::printf("log message: %s\n", message.c_str());
        }
        std::printf("lv2_race: %s\n", faults == 0 ? "no fault" : "faults above");
        return faults == 0 ? 0 : 1;
    }

private:
    // Eight threads on one plug-in (or, with none, on any) for `seconds`.
    uint64_t phaseOf(const PluginInfo* only, double seconds, const std::string& label) {
        Tally tally;
        const Clock::time_point end =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                RandomPlay play(seed_ * 1000003u + static_cast<uint64_t>(t) * 7919u + std::hash<std::string>{}(label));
                try {
                    while (Clock::now() < end) {
                        const auto& plugins = bundle_.plugins();
                        const PluginInfo& info = only != nullptr ? *only
                                                                 : plugins[static_cast<std::size_t>(play.between(
                                                                       0, static_cast<int>(plugins.size()) - 1))];
                        playOnce(info, play, tally);
                    }
                } catch (const std::exception& error) {
                    ++tally.failures;
                    std::printf("%s: %s\n", label.c_str(), error.what());
                }
            });
        for (std::thread& thread : threads) thread.join();
        std::printf("%s: %d threads, %llu instances, %llu runs, %llu non-finite samples\n", label.c_str(), kThreads,
                    static_cast<unsigned long long>(tally.instances.load()),
                    static_cast<unsigned long long>(tally.runs.load()),
                    static_cast<unsigned long long>(tally.non_finite.load()));
        std::fflush(stdout);
        return tally.non_finite.load() + tally.failures.load();
    }

    // One instance's life: made, activated, played, deactivated, freed.
    void playOnce(const PluginInfo& info, RandomPlay& play, Tally& tally) {
        static constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
        static constexpr int kBlocks[] = {64, 256, 1024};
        HostedPlugin plugin(info, bundle_.uris(), bundle_.log(), kRates[play.between(0, 2)],
                            kBlocks[play.between(0, 2)]);
        ++tally.instances;
        plugin.activate();
        std::vector<TimedMidi> midi;
        MidiCounts counts;
        const int runs = play.between(20, 300);
        for (int r = 0; r < runs; ++r) {
            if (play.chance(0.01)) {
                plugin.deactivate();
                plugin.activate();
            }
            if (play.chance(0.1) && !info.controls.empty()) {
                const auto c = static_cast<std::size_t>(play.between(0, static_cast<int>(info.controls.size()) - 1));
                plugin.control(c) = play.controlValue(info.controls[c]);
            }
            const uint32_t samples = play.blockLength(plugin.maxBlock());
            plugin.beginEvents();
            if (info.has_patch_file && (r == 0 || play.chance(0.02))) {
                const auto& list = patches_.playable;
                plugin.addPatchSet(list[static_cast<std::size_t>(play.between(0, static_cast<int>(list.size()) - 1))]);
            }
            if (info.takes_midi) {
                play.midiFor(samples, true, midi, counts);
                for (const TimedMidi& message : midi) plugin.addMidi(message.frame, message.bytes.data(), message.size);
            }
            for (std::size_t i = 0; i < info.audio_in.size(); ++i) play.fillSignal(plugin.audioIn(i), samples);
            plugin.run(samples);
            plugin.deliverResponses();
            ++tally.runs;
            for (std::size_t o = 0; o < info.audio_out.size(); ++o)
                for (uint32_t i = 0; i < samples; ++i)
                    if (!std::isfinite(plugin.audioOut(o)[i])) ++tally.non_finite;
        }
        plugin.deactivate();
    }

    Bundle bundle_;
    uint64_t seed_;
    std::filesystem::path patch_folder_;
    SoakPatches patches_;
};

}  // namespace
}  // namespace vorlane::test::soak

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: lv2_race BUNDLE SECONDS [SEED]\n");
        return 2;
    }
    try {
        const double seconds = std::stod(argv[2]);
        const uint64_t seed = argc == 4 ? std::stoull(argv[3]) : std::random_device{}();
        std::printf("lv2_race: seed %llu, %.0f s, bundle %s\n", static_cast<unsigned long long>(seed), seconds,
                    argv[1]);
        std::fflush(stdout);
        vorlane::test::soak::Race race(argv[1], seed);
        return race.run(seconds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lv2_race: %s\n", error.what());
        return 2;
    }
}
