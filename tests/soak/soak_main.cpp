// The soak: every plug-in of the LV2 bundle, one instance each, run in turn on this thread for
// as long as asked, as a host and a player would treat them: random MIDI, controls moving,
// block lengths changing from one run to the next, activations, presets, patch switches, now
// and then a new instance at another rate. Every run and every worker answer is watched by the
// audio-thread interposers (allocations, frees, locks, file opens), every output sample must be
// finite, and an instrument must be silent a while after All Notes Off. One summary line a
// minute; the exit status says whether anything of that happened.
//
//   lv2_soak BUNDLE SECONDS [SEED]
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/engine/audio_thread_watch.h"
#include "tests/soak/hosted_plugin.h"
#include "tests/soak/random_play.h"
#include "tests/soak/soak_patches.h"

namespace vorlane::test::soak {
namespace {

namespace watch = host::audio_thread;
using Clock = std::chrono::steady_clock;

// An instrument is silent this long after All Notes Off (the synth's release reaches 10 s; the
// test patches' releases are 1 s at most), and is watched a while longer.
constexpr double kSilentAfterSeconds = 11.0;
// Judgement waits for this second limit, so the stretch from 11 s to 12 s after the release is
// still examined and the loudest sample in it can be reported. It has to stay above
// kSilentAfterSeconds, or no late sound could be seen.
constexpr double kWatchedSeconds = 12.0;
constexpr int kStacksShown = 3;  // per kind of event

// One set of tallies, used both for the minute in progress and for the whole soak. A new field
// also needs a line in add(), or it vanishes from the total when the minute ends.
struct Counts {
    uint64_t runs = 0;
    uint64_t samples = 0;
    MidiCounts midi;
    uint64_t patch_switches = 0;
    uint64_t refused_switches = 0;
    uint64_t handovers = 0;  // handovers the players announced on their notify port
    uint64_t preset_switches = 0;
    uint64_t activations = 0;
    uint64_t instances = 0;
    uint64_t events[watch::kEventKinds] = {};
    uint64_t non_finite = 0;
    uint64_t silence_checks = 0;
    uint64_t still_sounding = 0;
    uint64_t unexpected_logs = 0;
    double longest_release = 0.0;

    // Everything is summed except longest_release, which keeps the larger of the two values.
    void add(const Counts& other) {
        runs += other.runs;
        samples += other.samples;
        midi.notes += other.midi.notes;
        midi.messages += other.midi.messages;
        patch_switches += other.patch_switches;
        refused_switches += other.refused_switches;
        handovers += other.handovers;
        preset_switches += other.preset_switches;
        activations += other.activations;
        instances += other.instances;
        for (int kind = 0; kind < watch::kEventKinds; ++kind) events[kind] += other.events[kind];
        non_finite += other.non_finite;
        silence_checks += other.silence_checks;
        still_sounding += other.still_sounding;
        unexpected_logs += other.unexpected_logs;
        longest_release = std::max(longest_release, other.longest_release);
    }
    // Refused switches and handovers are expected and stay out of this sum. The event kinds are
    // taken by index here and in printCounts, so a further kind has to be added in both places.
    uint64_t faults() const {
        return events[0] + events[1] + events[2] + events[3] + non_finite + still_sounding + unexpected_logs;
    }
};

void printCounts(const char* label, const Counts& c) {
    std::printf(
        "%s: %llu runs, %llu samples, %llu notes of %llu MIDI messages, %llu patch switches (%llu refused, %llu "
        "handovers notified), %llu preset switches, %llu activations, %llu new instances; in run: %llu allocations, "
        "%llu "
        "frees, %llu locks, "
        "%llu file opens; %llu non-finite samples; %llu silence checks (longest release %.3f s), %llu still "
        "sounding; %llu unexpected log messages\n",
        label, static_cast<unsigned long long>(c.runs), static_cast<unsigned long long>(c.samples),
        static_cast<unsigned long long>(c.midi.notes), static_cast<unsigned long long>(c.midi.messages),
        static_cast<unsigned long long>(c.patch_switches), static_cast<unsigned long long>(c.refused_switches),
        static_cast<unsigned long long>(c.handovers), static_cast<unsigned long long>(c.preset_switches),
        static_cast<unsigned long long>(c.activations), static_cast<unsigned long long>(c.instances),
        static_cast<unsigned long long>(c.events[0]), static_cast<unsigned long long>(c.events[1]),
        static_cast<unsigned long long>(c.events[2]), static_cast<unsigned long long>(c.events[3]),
        static_cast<unsigned long long>(c.non_finite), static_cast<unsigned long long>(c.silence_checks),
        c.longest_release, static_cast<unsigned long long>(c.still_sounding),
        static_cast<unsigned long long>(c.unexpected_logs));
    // Output to a pipe or file is buffered in full, so without the flush a summary could stay
    // unseen for many minutes of a long soak.
    std::fflush(stdout);
}

// One plug-in's instance and where it stands.
struct Slot {
    // Points at the entry the constructor's loop met in bundle_.plugins(), so that list has to
    // outlive the slot.
    const PluginInfo* info;
    std::unique_ptr<HostedPlugin> plugin;
    uint64_t clock = 0;  // samples this instance ran
    // Like the other positions here, this is counted on the instance's own clock in samples. Zero
    // makes the first step of a new instance send a patch at once.
    uint64_t next_switch = 0;
    uint64_t next_release = 0;
    bool releasing = false;
    uint64_t released_at = 0;
    // One past the last non-zero sample heard during the release, or released_at if there was
    // none.
    uint64_t last_sound = 0;
    float late_peak = 0.0f;  // the loudest sample after the release should have ended
    std::string last_patch;  // the playable patch last sent, for the report
};

class Soak {
public:
    // The initialisers run in the order the members are declared: the patch files are written into
    // patch_folder_, so that path must exist as a value before patches_ is built.
    Soak(const std::string& bundle_folder, uint64_t seed)
        : bundle_(bundle_folder),
          play_(seed),
          // A folder of this process's own: two soaks of one seed at once must not share it.
          patch_folder_(std::filesystem::temp_directory_path() /
                        ("vorlane-soak-" + std::to_string(seed) + "-" + std::to_string(getpid()))),
          patches_(writeSoakPatches(bundle_folder, patch_folder_)) {
        midi_.reserve(256);
        for (const PluginInfo& info : bundle_.plugins()) {
            Slot slot{&info, nullptr, 0, 0, 0, false, 0, 0, 0.0f, {}};
            // Gives the slot its plug-in, which rateOf() and samplesOf() dereference, so no other
            // method may see the slot before this. The instance counted here is dropped again when
            // run() resets minute_.
            renew(slot);
            slots_.push_back(std::move(slot));
        }
    }

    ~Soak() {
        slots_.clear();  // the instances and their workers first: they read the patches
        // The overload with an error code does not throw when a file cannot be removed, as a
        // destructor must not.
        std::error_code ignored;
        std::filesystem::remove_all(patch_folder_, ignored);
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // Returns 2 if the watch cannot be prepared, 1 if a fault was counted or no patch was ever
    // taken over, and 0 otherwise. With zero seconds the loop is skipped, and the result is 0 with
    // an empty total.
    int run(double seconds) {
        const std::string problem = watch::prepare();
        if (!problem.empty()) {
            std::fprintf(stderr, "lv2_soak: %s\n", problem.c_str());
            return 2;
        }
        // A first run of each: the plug-in's thread-local block is made at the first touch.
        for (Slot& slot : slots_) step(slot);
        // Events of the first steps have already gone into minute_ through noteTally(), so it is
        // the reset below that keeps them out of the result; this call discards what was tallied
        // since. The first patch switch of each player is left out of the counts in the same way.
        watch::take();
        minute_ = Counts{};
        const Clock::time_point start = Clock::now();
        Clock::time_point minute_end = start + std::chrono::minutes(1);
        int minute = 1;
        while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
            // The time is looked at only once every 64 rounds over the slots, so the soak runs a
            // little past the time asked for.
            for (int i = 0; i < 64; ++i)
                for (Slot& slot : slots_) step(slot);
            if (Clock::now() >= minute_end) {
                endMinute(("minute " + std::to_string(minute++)).c_str());
                // Advancing from the previous mark rather than from the present time keeps the
                // minutes aligned with the start, even though each one ends a little late.
                minute_end += std::chrono::minutes(1);
            }
        }
        // Adds the unfinished minute to the total, which has to happen before the total is
        // printed. A soak of 20 s prints one line called "run"; one of 90 s prints "minute 1" and
        // then "minute 2" for the remaining half.
        if (minute_.runs > 0) endMinute(minute == 1 ? "run" : ("minute " + std::to_string(minute)).c_str());
        printCounts("total", total_);
        // Players that were sent playable patches and never took one over do not load at all.
        if (total_.patch_switches > total_.refused_switches && total_.handovers == 0) {
            std::printf("no patch switch was handed over\n");
            return 1;
        }
        return total_.faults() == 0 ? 0 : 1;
    }

private:
    // The only place where total_ grows. Until a minute ends, its counts are in minute_ alone.
    void endMinute(const char* label) {
        printCounts(label, minute_);
        total_.add(minute_);
        minute_ = Counts{};
    }

    double rateOf(const Slot& slot) const { return slot.plugin->rate(); }
    // Converts at the rate of the slot's present instance and drops any fraction: 11 s is 485100
    // samples at 44100 Hz and 528000 at 48000 Hz.
    uint64_t samplesOf(const Slot& slot, double seconds) const { return static_cast<uint64_t>(seconds * rateOf(slot)); }

    // A new instance at a rate and block length of its own, made before the old one goes.
    void renew(Slot& slot) {
        static constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
        static constexpr int kBlocks[] = {256, 1024, 4096};
        auto fresh = std::make_unique<HostedPlugin>(*slot.info, bundle_.uris(), bundle_.log(),
                                                    kRates[play_.between(0, 2)], kBlocks[play_.between(0, 2)]);
        fresh->activate();
        slot.plugin = std::move(fresh);
        // The old positions were counted on the old instance's clock and mean nothing on the new
        // one, so they are all reset together. The fields describing a release are set afresh when
        // the next one starts.
        slot.clock = 0;
        slot.next_switch = 0;
        slot.releasing = false;
        // Must follow the replacement of slot.plugin, because samplesOf() reads the rate from it.
        // A pause of 2 s becomes 96000 samples at 48000 Hz.
        slot.next_release = samplesOf(slot, play_.between(2, 10));
        ++minute_.instances;
    }

    // Runs before each block and outside the watched section, so creating instances and reading
    // presets may allocate. The chances are per step: about one reactivation in 2500 steps, one
    // new instance in 33000, one preset in 500 and one change of controls in 20.
    void changeBetweenRuns(Slot& slot) {
        HostedPlugin& plugin = *slot.plugin;
        if (play_.chance(0.0004)) {
            plugin.deactivate();
            // Half of the reactivations also meet control values that changed while the plug-in
            // was inactive.
            if (play_.chance(0.5)) changeControls(plugin);
            plugin.activate();
            ++minute_.activations;
        }
        // This destroys the instance that the local reference names, so the lines below go through
        // slot.plugin instead.
        if (play_.chance(0.00003)) renew(slot);
        if (!slot.info->presets.empty() && play_.chance(0.002)) {
            const std::string& preset = slot.info->presets[static_cast<std::size_t>(
                play_.between(0, static_cast<int>(slot.info->presets.size()) - 1))];
            for (const auto& [symbol, value] : bundle_.presetValues(preset)) slot.plugin->setControl(symbol, value);
            ++minute_.preset_switches;
        }
        if (play_.chance(0.05)) changeControls(*slot.plugin);
    }

    // Makes one to four random changes. The same control may be picked twice, in which case the
    // later value stands.
    void changeControls(HostedPlugin& plugin) {
        const auto& controls = plugin.info().controls;
        // Without controls the index range below would run from 0 to -1.
        if (controls.empty()) return;
        const int changes = play_.between(1, std::min<int>(4, static_cast<int>(controls.size())));
        for (int c = 0; c < changes; ++c) {
            const auto i = static_cast<std::size_t>(play_.between(0, static_cast<int>(controls.size()) - 1));
            plugin.control(i) = play_.controlValue(controls[i]);
        }
    }

    // One block for one slot: change settings, queue events, fill the inputs, run under the watch,
    // then examine the results. The clock moves on only after the checks, because they use it as
    // the position of the block's first sample.
    void step(Slot& slot) {
        changeBetweenRuns(slot);
        // Taken only after changeBetweenRuns(), which may have replaced the instance.
        HostedPlugin& plugin = *slot.plugin;
        const uint32_t samples = play_.blockLength(plugin.maxBlock());
        plugin.beginEvents();
        if (slot.info->instrument()) {
            // A release is not started on a block of zero samples, which has no frame for the
            // message to fall on. It then waits for a later step.
            if (!slot.releasing && slot.clock >= slot.next_release && samples > 0) {
                RandomPlay::allNotesOff(midi_);
                slot.releasing = true;
                slot.released_at = slot.clock;
                // Starting from the release position gives an instrument that is already silent a
                // release of 0 s.
                slot.last_sound = slot.clock;
                slot.late_peak = 0.0f;
            } else {
                // The flag is false while a release is being watched: a note started then would be
                // taken for sound left over from before it.
                play_.midiFor(samples, !slot.releasing, midi_, minute_.midi);
            }
            for (const TimedMidi& midi : midi_) plugin.addMidi(midi.frame, midi.bytes.data(), midi.size);
        }
        // Switches go on during a release as well, so a handover can fall into the decay;
        // last_patch records when that was so.
        if (slot.info->has_patch_file && slot.clock >= slot.next_switch) {
            switchPatch(slot);
            slot.next_switch = slot.clock + samplesOf(slot, play_.between(1, 8));
        }
        for (std::size_t i = 0; i < slot.info->audio_in.size(); ++i) {
            // Inputs are silenced too, so that what an instrument still puts out cannot come from
            // a fresh input signal.
            if (slot.releasing)
                std::fill(plugin.audioIn(i), plugin.audioIn(i) + samples, 0.0f);
            else
                play_.fillSignal(plugin.audioIn(i), samples);
        }
        {
            // The braces limit the watch to the run and the worker's answers. Preparing the block
            // above and reporting below may allocate, and would be counted as faults if they fell
            // inside.
            const watch::ProcessCall armed;
            plugin.run(samples);
            plugin.deliverResponses();
        }
        noteTally(slot);
        minute_.handovers += static_cast<uint64_t>(plugin.fileNotices());
        checkOutputs(slot, samples);
        checkLog();
        slot.clock += samples;
        ++minute_.runs;
        minute_.samples += samples;
        // Looked at after the clock has advanced, so the release is judged at the end of the first
        // block that reaches 12 s.
        if (slot.releasing && slot.clock >= slot.released_at + samplesOf(slot, kWatchedSeconds)) endRelease(slot);
    }

    void switchPatch(Slot& slot) {
        // The first patch of an instance is always a playable one; after that, about 15 in 100 are
        // broken.
        const bool broken = slot.clock > 0 && play_.chance(0.15);
        const auto& list = broken ? patches_.broken : patches_.playable;
        const std::string& chosen = list[static_cast<std::size_t>(play_.between(0, static_cast<int>(list.size()) - 1))];
        slot.plugin->addPatchSet(chosen);
        if (!broken) slot.last_patch = chosen + (slot.releasing ? " (while releasing)" : "");
        // Refused switches are counted here as well, which is why run() compares the two numbers
        // to learn whether a playable patch was sent.
        ++minute_.patch_switches;
        if (broken) ++minute_.refused_switches;
    }

    void noteTally(const Slot& slot) {
        const watch::Tally tally = watch::take();
        if (tally.total() == 0) return;
        for (int kind = 0; kind < watch::kEventKinds; ++kind) {
            if (tally.counts[kind] == 0) continue;
            minute_.events[kind] += tally.counts[kind];
            // Limits only the printing; the events above are still counted. The limit is shared by
            // all plug-ins and does not start again with a new minute.
            if (shown_[kind]++ >= kStacksShown) continue;
            std::printf("%s: %llu × %s in run, first in %s\n", slot.info->uri.c_str(),
                        static_cast<unsigned long long>(tally.counts[kind]),
                        watch::eventName(static_cast<watch::Event>(kind)), tally.first_function[kind]);
            for (const std::string& frame :
                 watch::describeStack(tally.first_stack[kind], tally.first_depth[kind], "vorlane_lv2.so"))
                std::printf("  %s\n", frame.c_str());
        }
    }

    void checkOutputs(Slot& slot, uint32_t samples) {
        const HostedPlugin& plugin = *slot.plugin;
        for (std::size_t o = 0; o < slot.info->audio_out.size(); ++o) {
            const float* out = plugin.audioOut(o);
            for (uint32_t i = 0; i < samples; ++i) {
                if (!std::isfinite(out[i])) {
                    // Both counters are zero only for the first such sample, as total_ holds the
                    // earlier minutes and minute_ the present one. Later ones are counted without
                    // a description.
                    if (minute_.non_finite++ == 0 && total_.non_finite == 0)
                        describeNonFinite(slot, out[i], slot.clock + i);
                }
                // Silence means exactly zero. A NaN compares unequal to zero and so counts as
                // sound.
                if (!slot.releasing || out[i] == 0.0f) continue;
                // The added one makes last_sound an end position, so subtracting released_at gives
                // a length: a single non-zero sample right at the release yields 1.
                slot.last_sound = std::max(slot.last_sound, slot.clock + i + 1);
                if (slot.clock + i >= slot.released_at + samplesOf(slot, kSilentAfterSeconds))
                    slot.late_peak = std::max(slot.late_peak, std::isfinite(out[i]) ? std::abs(out[i]) : INFINITY);
            }
        }
    }

    // The first non-finite sample, with the controls that led to it.
    static void describeNonFinite(Slot& slot, float value, uint64_t at) {
        std::printf(
            "%s: a non-finite sample (%g) at sample %llu of the instance (rate %g); controls:", slot.info->uri.c_str(),
            static_cast<double>(value), static_cast<unsigned long long>(at), slot.plugin->rate());
        for (std::size_t c = 0; c < slot.info->controls.size(); ++c)
            std::printf(" %s=%g", slot.info->controls[c].symbol.c_str(), static_cast<double>(slot.plugin->control(c)));
        std::printf("\n");
    }

    void endRelease(Slot& slot) {
        slot.releasing = false;
        ++minute_.silence_checks;
        const double release = static_cast<double>(slot.last_sound - slot.released_at) / rateOf(slot);
        minute_.longest_release = std::max(minute_.longest_release, release);
        // At 48000 Hz the limit is 528000 samples. A last sound at offset 527999 gives exactly 11
        // s and passes; one at offset 528000 gives 528001 samples and fails, and that is also the
        // first offset late_peak takes in.
        if (release > kSilentAfterSeconds) {
            ++minute_.still_sounding;
            std::printf("%s: still sounding %.3f s after All Notes Off (then at most %g; patch last sent: %s)\n",
                        slot.info->uri.c_str(), release, static_cast<double>(slot.late_peak), slot.last_patch.c_str());
        }
        slot.next_release = slot.clock + samplesOf(slot, play_.between(3, 15));
    }

    // The log is shared by all slots and emptied after every block. Messages about the
    // deliberately broken patches are passed over; each of the others counts as a fault.
    void checkLog() {
        for (const std::string& message : bundle_.log().take()) {
            if (isBrokenPatchMessage(message)) continue;
            ++minute_.unexpected_logs;
            std::printf("unexpected log message: %s\n", message.c_str());
        }
    }

    // Declared first and so destroyed last: the slots point at its plug-in entries, and their
    // instances were made with its URIs and log.
    Bundle bundle_;
    RandomPlay play_;
    std::filesystem::path patch_folder_;
    SoakPatches patches_;
    std::vector<Slot> slots_;
    std::vector<TimedMidi> midi_;
    Counts minute_, total_;
    int shown_[watch::kEventKinds] = {};
};

}  // namespace
}  // namespace vorlane::test::soak

// Exits with 2 for wrong arguments or an exception, which keeps a soak that could not be carried
// out apart from one that found faults, which exits with 1.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: lv2_soak BUNDLE SECONDS [SEED]\n");
        return 2;
    }
    try {
        const double seconds = std::stod(argv[2]);
        // A number that cannot be parsed makes stod or stoull throw, which ends in the handler
        // below.
        const uint64_t seed = argc == 4 ? std::stoull(argv[3]) : std::random_device{}();
        std::printf("lv2_soak: seed %llu, %.0f s, bundle %s\n", static_cast<unsigned long long>(seed), seconds,
                    argv[1]);
        // Shows the seed before any plug-in is loaded, so it is known even if loading one brings
        // the process down.
        std::fflush(stdout);
        vorlane::test::soak::Soak soak(argv[1], seed);
        return soak.run(seconds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lv2_soak: %s\n", error.what());
        return 2;
    }
}
