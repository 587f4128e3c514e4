/*
 * Puts one plugin file through three stages, its description, its life and its behaviour under
 * random input, and collects what goes wrong as findings in a report. A failed load or a failed
 * first open ends the check early, since the later stages need a working module. Nearly everything
 * that processes audio goes through one method, which builds a fresh engine around the module,
 * feeds it seeded changes block by block and judges it after each block. The stages share the
 * loaded library, a copy of its description and the report. Seeds derive from the one in the
 * options, so a run can be repeated.
 */
#include "host/check/check_plugin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "host/check/check_exceptions.h"
#include "host/check/check_inputs.h"
#include "host/check/check_progress.h"
#include "host/check/check_random.h"
#include "host/engine/audio_thread_watch.h"
#include "host/engine/engine.h"
#include "host/instances/instance_v2.h"
#include "host/instances/instance_v3.h"
#include "host/plugins/plugin_library.h"
#include "host/text/enum_list_text.h"
#include "host/text/host_error.h"
#include "hostbind/v2/se_abi.h"

namespace vorlane::host::check {

namespace {

// How much each level does. Sample rates and block sizes run as a grid; every level includes
// the extremes, odd sizes and sizes of one sample.
struct LevelPlan {
    // Every rate is paired with every block size in checkLife, so the cost is the product: level 2
    // has 3 rates and 6 sizes, which makes 18 runs.
    std::vector<double> sample_rates;
    std::vector<int> block_sizes;
    int loads;       // load, make, run, unload
    int input_runs;  // each: an ordinary run (twice, for determinism) and a hostile run
    // Only a starting figure: checkInput raises it for small blocks and caps it for large ones.
    int blocks;      // per input run
};

// Levels 1 to 4 have their own plans. Any other number, zero and negatives included, gets the
// default, which is the largest.
LevelPlan levelPlan(int level) {
    switch (level) {
        case 1: return {{44100.0}, {1, 37, 1024}, 2, 1, 24};
        case 2: return {{8000.0, 44100.0, 192000.0}, {1, 3, 64, 333, 1024, 8192}, 3, 2, 32};
        case 3:
            return {{8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0},
                    {1, 2, 3, 7, 16, 64, 100, 128, 257, 512, 1000, 1024, 4096, 8191, 8192},
                    5,
                    4,
                    48};
        case 4:
            return {{8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0},
                    {1, 2, 3, 5, 7, 16, 31, 64, 100, 128, 255, 257, 512, 1000, 1024, 2048, 4095, 4096, 8191, 8192},
                    10,
                    12,
                    64};
        default:
            return {
                {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0},
                {1,   2,   3,   4,   5,    7,    13,   16,   31,   32,   64,   100,  127,  128, 255,
                 256, 257, 500, 512, 1000, 1023, 1024, 2047, 2048, 4095, 4096, 6000, 8191, 8192},
                20,
                40,
                96};
    }
}

// Everything that decides a run. The seed feeds each random draw, so two runs of an equal plan get
// the same input. checkLife fills some plans by position, so the order of the fields matters.
struct RunPlan {
    std::string label;
    double sample_rate = 44100.0;
    int block_size = 1024;
    int blocks = 8;
    uint64_t seed = 0;
    bool hostile = false;         // non-finite and huge numbers among the inputs
    bool every_position = false;  // events at every position of a block (small blocks) or its edges
};

std::string where(const RunPlan& plan) {
    char text[96];
    // A label too long for the buffer is cut, not overrun. %g keeps six significant digits, enough
    // for every rate in the plans: "life at 192000 Hz, block size 64".
    std::snprintf(text, sizeof text, "%s at %g Hz, block size %d", plan.label.c_str(), plan.sample_rate,
                  plan.block_size);
    return text;
}

// The first non-finite output of a block.
struct Pending {
    // -1 means that nothing non-finite has been found; pin numbers start at 0.
    int pin = -1;
    float value = 0.0f;
};

// One input the check drives: by events, or (a wired audio input) through the source.
struct Driven {
    int pin = 0;
    // -1 means that the input is driven by posted events; otherwise it is the output of the
    // CheckSource wired to it.
    int source_out = -1;
};

// The result depends on the order of the words, so outputs must be fed in the same order in runs
// that are compared. The added constant makes even a zero word change a zero hash.
uint64_t mixHash(uint64_t hash, uint64_t word) {
    hash ^= word + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

uint64_t hashValue(uint64_t hash, const PinValue& value) {
    uint64_t bits = 0;
    // The bits are hashed, not the number: 0.0 and -0.0 count as different, and a NaN matches a
    // NaN with the same bits, which a comparison with == would deny.
    std::memcpy(&bits, &value.number, sizeof bits);
    hash = mixHash(hash, bits);
    // The cast keeps characters above 127 from being sign-extended where char is signed.
    for (const char c : value.text) hash = mixHash(hash, static_cast<unsigned char>(c));
    for (const uint8_t byte : value.bytes) hash = mixHash(hash, byte);
    return hash;
}

bool strictNumber(const std::string& text) {
    if (text.empty()) return true;  // no default: zero
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the text is a number only if it
    // stopped at the end: "1.5" passes, "1.5x" and "1.5 " do not.
    return end == text.c_str() + text.size();
}

// from_chars accepts neither leading spaces nor a plus sign and reports overflow, so "-3" passes
// while " 3", "+3" and "3.0" fail. `value` may be written even on failure, as with "3x", so
// callers use it only after true.
bool strictInteger(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The extra text of an enumeration: "name=value,…" (a name without a value takes the next one;
// a trailing comma is allowed) or "range a,b". Empty when it parses, else what is wrong.
std::string enumListProblem(const std::string& extra) {
    if (extra.empty()) return "";
    if (extra.rfind("range", 0) == 0) {
        const std::string bounds = extra.substr(5);
        const std::size_t comma = bounds.find(',');
        int low = 0;
        int high = 0;
        // Spaces around a bound are allowed, as in "range 0, 10". A bound of nothing but spaces
        // becomes empty, which strictInteger then refuses.
        auto trim = [](std::string text) {
            text.erase(0, text.find_first_not_of(' '));
            text.erase(text.find_last_not_of(' ') + 1);
            return text;
        };
        // Only the first comma splits the bounds. In "range 1,2,3" the second bound is "2,3",
        // which is not a whole number, so the text is reported.
        if (comma == std::string::npos || !strictInteger(trim(bounds.substr(0, comma)), low) ||
            !strictInteger(trim(bounds.substr(comma + 1)), high))
            return "range \"" + extra + "\" is not \"range a,b\" with whole numbers";
        return "";
    }
    std::set<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = extra.find(',', start);
        // Without a further comma the length is huge and substr stops at the end of the text,
        // which yields the last entry.
        const std::string item = extra.substr(start, comma - start);
        const std::size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        int value = 0;
        // For "a,b," the third pass starts at 4 with nothing left and ends well. An empty entry in
        // the middle, as in "a,,b", still has a comma after it and is reported as nameless.
        if (item.empty() && comma == std::string::npos && start > 0) return "";  // a trailing comma ends the list
        if (name.find_first_not_of(' ') == std::string::npos) return "an entry without a name in \"" + extra + "\"";
        // The value is not trimmed, so "a=3" passes and "a= 3" is reported.
        if (equals != std::string::npos && !strictInteger(item.substr(equals + 1), value))
            return "entry \"" + item + "\" has no whole-number value";
        if (!names.insert(name).second) return "entry \"" + name + "\" appears twice";
        if (comma == std::string::npos) return "";
        start = comma + 1;
    }
}

// Stands in for the host's callback while checkRawDirections asks a bare module about its pins:
// whatever the module requests, the answer is 0.
intptr_t answerNothing(void*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

// Checks one file, once. It keeps a reference to the caller's report, which must outlive it.
class Checker {
public:
    Checker(std::filesystem::path file, const CheckOptions& options, PluginReport& report)
        : file_(std::move(file)), options_(options), plan_(levelPlan(options.level)), report_(report) {}

    void run() {
        progressStep("loading");
        try {
            library_ = PluginLibrary::load(file_);
        } catch (const std::exception& problem) {
            // A file that cannot be loaded is a finding, not an exception for the caller.
            add(Aspect::kDescription, std::string("does not load: ") + problem.what());
            return;
        }
        report_.module = library_->info().name;
        progressModule(report_.module.c_str());
        // A copy, because checkLife drops the library between loads and later compares each new
        // load with this first description.
        info_ = library_->info();
        checkDescription();
        // After false the library may be unloaded, and checkInput could not make an instance from
        // it.
        if (!checkLife()) return;
        checkInput();
    }

private:
    // The text may name the run and the block; the key stays the same for findings of the same
    // kind, such as "open" or "failed".
    void add(Aspect aspect, const std::string& text, const std::string& key = "") {
        report_.findings.add(aspect, text, key);
    }

    // --- description -------------------------------------------------------------------------

    void checkDescription() {
        progressStep("description");
        if (info_.name.empty()) add(Aspect::kDescription, "the module has no name");
        if (info_.id.empty()) add(Aspect::kDescription, "the module has no id");
        checkPinNames(info_.pins, "pin");
        checkPinNames(info_.gui_pins, "GUI pin");
        // The valid datatypes depend on the module's version: 0 passes in version 2 and is
        // reported otherwise, and 2 is the other way round.
        const std::set<int> datatypes = info_.version == 2 ? std::set<int>{0, 1, 5, 6} : std::set<int>{1, 2, 5, 8, 10};
        for (const PinInfo& pin : info_.pins) {
            const std::string name = "pin \"" + pin.name + "\"";
            if (datatypes.count(pin.datatype) == 0)
                add(Aspect::kDescription, name + ": datatype " + std::to_string(pin.datatype) + " is not valid");
            switch (pin.kind) {
                case PinKind::kAudio:
                case PinKind::kFloat:
                    if (!strictNumber(pin.default_value))
                        add(Aspect::kDescription, name + ": default \"" + pin.default_value + "\" is not a number");
                    break;
                case PinKind::kInteger:
                case PinKind::kEnum: {
                    // An empty default leaves this at 0, so an enumeration without a default is
                    // reported when its list does not allow 0.
                    int value = 0;
                    if (!pin.default_value.empty() && !strictInteger(pin.default_value, value)) {
                        add(Aspect::kDescription,
                            name + ": default \"" + pin.default_value + "\" is not a whole number");
                        // With an unreadable default there is no value to look up, so the list is
                        // not examined either.
                        break;
                    }
                    if (pin.kind != PinKind::kEnum) break;
                    const std::string problem = enumListProblem(pin.extra);
                    // EnumList::parse only gets text that enumListProblem has accepted.
                    if (!problem.empty())
                        add(Aspect::kDescription, name + ": " + problem);
                    else if (!EnumList::parse(pin.extra).allows(value))
                        add(Aspect::kDescription,
                            name + ": default " + std::to_string(value) + " is not in its list \"" + pin.extra + "\"");
                    break;
                }
                default: break;
            }
        }
        if (info_.version == 2) checkRawDirections();
    }

    void checkPinNames(const std::vector<PinInfo>& pins, const std::string& what) {
        std::set<std::string> seen;
        for (const PinInfo& pin : pins) {
            // Nameless pins do not enter the set, so two of them are reported as having no name
            // and not as duplicates.
            if (pin.name.empty())
                add(Aspect::kDescription, what + " " + std::to_string(pin.index) + " has no name");
            else if (!seen.insert(pin.name).second)
                add(Aspect::kDescription, what + " name \"" + pin.name + "\" is used twice");
        }
    }

    // The host reads anything but "out" as an input; the description itself must say 0 or 1.
    void checkRawDirections() {
        // Made directly from the library, without an Instance, because PinInfo holds the direction
        // as the host read it and not the raw number.
        auto* calls = static_cast<SEModuleCalls2*>(library_->makeModule()(0, kMakeProcessing, &answerNothing, nullptr));
        if (calls == nullptr) return;
        for (int index = 0; index < static_cast<int>(info_.pins.size()); ++index) {
            // Cleared for each pin, so nothing from the pin before can be mistaken for this one's
            // direction.
            PinDescription pin{};
            if (calls->get_pin_properties(calls, index, &pin) != 1) continue;
            if (pin.direction != DR_IN && pin.direction != DR_OUT)
                add(Aspect::kDescription, "pin \"" + info_.pins[static_cast<std::size_t>(index)].name +
                                              "\": direction " + std::to_string(pin.direction) +
                                              " is neither in nor out");
        }
        // The module was made by hand here, so it must be destroyed by hand, after the last call
        // on it.
        calls->destroy(calls);
    }

    // --- life --------------------------------------------------------------------------------

    // Loads and unloads the file, then opens the module at every sample rate and block size of
    // the level with events at every position. False when the module cannot be made at all.
    bool checkLife() {
        RunPlan first{"first open", 44100.0, 64, 2, mixSeed(options_.seed, "first"), false, false};
        // Passing true makes a failing start a description finding. Failing to start and stopping
        // within these two blocks both end the check here.
        if (!runOnce(first, true).ran) return false;
        library_.reset();  // the loads below unload the file each time
        for (int load = 0; load < plan_.loads; ++load) {
            progressStep("load %d", load + 1);
            try {
                library_ = PluginLibrary::load(file_);
            } catch (const std::exception& problem) {
                add(Aspect::kLife, "load " + std::to_string(load + 1) + " failed: " + problem.what());
                return false;
            }
            // Compares only the name and the number of pins with the first load.
            if (library_->info().name != info_.name || library_->info().pins.size() != info_.pins.size())
                add(Aspect::kLife, "load " + std::to_string(load + 1) + " describes the module differently", "reload");
            // The seed is the same for every load, so each freshly loaded copy gets the same
            // input.
            runOnce({"load " + std::to_string(load + 1), 44100.0, 64, 2, mixSeed(options_.seed, "load"), false, false});
            library_.reset();
        }
        // This load serves the whole grid below and stays in place for checkInput.
        library_ = PluginLibrary::load(file_);
        for (const double rate : plan_.sample_rates) {
            for (const int size : plan_.block_sizes) {
                RunPlan plan;
                plan.label = "life";
                plan.sample_rate = rate;
                plan.block_size = size;
                // With one position per block, a block size of 37 needs 37 blocks to reach
                // positions 0 to 36. Sizes above 64 visit the edges in every block, so 4 blocks
                // are enough.
                plan.blocks = size <= 64 ? std::max(size, 4) : 4;
                // The seed comes from the rate and the size, not from the place in the grid, so
                // adding a size to a level leaves the input of the others as it was.
                plan.seed = mixSeed(options_.seed, "life " + std::to_string(rate) + " " + std::to_string(size));
                plan.every_position = true;
                // The outcome is ignored: a failure is already in the report, and the other rates
                // and sizes are still tried.
                runOnce(plan);
            }
        }
        return true;
    }

    // --- input, output, determinism ----------------------------------------------------------

    void checkInput() {
        for (int run = 0; run < plan_.input_runs; ++run) {
            // Each run has its own generator, so its choices do not depend on how many draws the
            // runs before it made.
            Random pick(mixSeed(options_.seed, "input " + std::to_string(run)));
            RunPlan plan;
            plan.label = "input run " + std::to_string(run + 1);
            plan.sample_rate = pick.pick(plan_.sample_rates);
            plan.block_size = pick.pick(plan_.block_sizes);
            // Small blocks get more of them, to cover at least about 2048 samples. At level 1,
            // size 1 gives 2048 blocks and size 37 gives 55, while size 1024 keeps 24.
            plan.blocks = std::max(plan_.blocks, 2048 / plan.block_size);
            // Caps long runs at about 65536 samples but never below two blocks: at level 2, size
            // 8192 drops from 32 blocks to 8.
            plan.blocks = std::min(plan.blocks, std::max(2, 65536 / plan.block_size));
            plan.seed = pick.next();
            const RunOutcome first = runOnce(plan);
            const RunOutcome again = runOnce(plan);
            // Both runs had the same plan and seed, so differing hashes point to the module. A run
            // that did not finish has no hash to compare.
            if (first.ran && again.ran && first.hash != again.hash)
                add(Aspect::kDeterminism, "the same input gave different output (" + where(plan) + ")", "determinism");
            // The hostile run keeps the rate, block size and length, but takes a new seed.
            plan.label = "hostile run " + std::to_string(run + 1);
            plan.hostile = true;
            plan.seed = pick.next();
            runOnce(plan);
        }
    }

    struct RunOutcome {
        bool ran = false;
        uint64_t hash = 0;
    };

    // Version 3 has its own instance type; every other version is treated as version 2.
    std::unique_ptr<Instance> makeInstance(EngineServices& engine) const {
        if (library_->info().version == 3) return std::make_unique<InstanceV3>(engine, "module", library_);
        return std::make_unique<InstanceV2>(engine, "module", library_);
    }

    RunOutcome runOnce(const RunPlan& plan, bool first = false) {
        RunOutcome outcome;
        progressStep("%s: setting up", where(plan).c_str());
        // One generator serves the wiring, the first values and the events. An added or removed
        // draw shifts all later ones and so changes the input a seed stands for.
        Random random(plan.seed);
        Engine engine(EngineSettings{plan.sample_rate, plan.block_size, options_.data_root});
        engine.onWarning([](const std::string&) {});  // a missing file is the input's doing
        Instance& module = engine.add(makeInstance(engine));
        const std::vector<PinInfo>& pins = module.info().pins;

        // Audio inputs are mostly wired to the source (status changes, streams), some left
        // unwired (constants set by events); every other input is driven by events.
        std::vector<Driven> driven;
        std::vector<int> wired;
        for (const PinInfo& pin : pins) {
            // In version 2, an input without a variable is not driven at all.
            if (pin.direction != Direction::kIn || (info_.version == 2 && !pin.has_variable)) continue;
            Driven input{pin.index, -1};
            if (pin.kind == PinKind::kAudio && random.chance(0.75)) {
                // The number is taken before the push, so it matches the connection made below: if
                // pins 0 and 3 are wired, they hang on source outputs 0 and 1.
                input.source_out = static_cast<int>(wired.size());
                wired.push_back(pin.index);
            }
            driven.push_back(input);
        }
        // Stays null when no audio input is wired; the sleep check below tests for that.
        CheckSource* source = nullptr;
        if (!wired.empty()) {
            source = static_cast<CheckSource*>(
                &engine.add(std::make_unique<CheckSource>(engine, static_cast<int>(wired.size()), random.next())));
            for (std::size_t k = 0; k < wired.size(); ++k)
                engine.connect(*source, static_cast<int>(k), module, wired[k]);
        }
        for (const Driven& input : driven) {
            const PinInfo& pin = pins[static_cast<std::size_t>(input.pin)];
            // About half of the unwired inputs get a random first value and the others keep what
            // they have. MIDI inputs get none.
            if (input.source_out < 0 && pin.kind != PinKind::kMidi && random.chance(0.5))
                module.setInitialValue(input.pin, randomValue(pin, random, plan.hostile));
        }

        uint64_t hash = 0;
        int64_t block_clock = 0;
        Pending bad;  // the block's first non-finite output, judged once the block's inputs are known
        for (const PinInfo& pin : pins) {
            if (pin.direction != Direction::kOut || pin.kind != PinKind::kAudio) continue;
            // The callback runs later, during engine.run, so the pin number is copied; the loop
            // variable is gone by then. The hash and the first bad value are shared by all
            // outputs.
            engine.record(module, pin.index, [&, index = pin.index](const float* samples, int count) {
                for (int i = 0; i < count; ++i) {
                    uint32_t bits = 0;
                    std::memcpy(&bits, &samples[i], sizeof bits);
                    hash = mixHash(hash, bits);
                }
                const float* found = std::find_if(samples, samples + count, [](float x) { return !std::isfinite(x); });
                // Only the first find of the block is kept, so a second bad output does not
                // replace it.
                if (found != samples + count && bad.pin < 0) bad = {index, *found};
            });
        }

        try {
            engine.start();
        } catch (const std::exception& problem) {
            add(first ? Aspect::kDescription : Aspect::kLife,
                std::string(first ? "the module cannot be made: " : "open failed (" + where(plan) + "): ") +
                    problem.what(),
                "open");
            return outcome;
        }
        // A module can also fail to open without an exception, so its own state is asked as well.
        if (module.failed()) {
            add(Aspect::kLife, "open failed (" + where(plan) + "): " + module.failure(), "open");
            return outcome;
        }

        const FileWorkException* file_work = fileWorkException(info_.name);
        const OutputException* output_exception = outputException(info_.name);
        // Null when the module has no such exception or lacks the named input; the range test is
        // then skipped.
        const PinInfo* range_input = output_exception != nullptr ? info_.findPin(output_exception->input) : nullptr;
        bool out_of_range = false;
        // Discards what was counted during setup and start, so the first block's tally holds only
        // its own events.
        audio_thread::take();
        for (int block = 0; block < plan.blocks; ++block) {
            block_clock = engine.clock();
            const int size = plan.block_size;
            progressStep("%s, block %d", where(plan).c_str(), block + 1);
            std::vector<int> positions;
            // Walks through the block one position at a time: with size 16, block 18 places its
            // event at position 2.
            if (plan.every_position && size <= 64)
                positions.push_back(block % size);
            else if (plan.every_position)
                positions = {0, 1, size / 2, size - 1};
            const int extra = random.below(4);
            for (int i = 0; i < extra; ++i) positions.push_back(random.below(size));
            std::set<int> posted;  // the first block brings every first value
            if (block == 0)
                for (const Driven& input : driven) posted.insert(input.pin);
            for (const int position : positions) {
                if (driven.empty()) break;
                // Each position changes one input picked at random, not all of them.
                const Driven& input = random.pick(driven);
                drive(module, source, input, block_clock, position, plan, random);
                posted.insert(input.pin);
            }

            // Sleep state, call count and waiting changes must be read before engine.run, which
            // alters them.
            const bool asleep = module.sleeping();
            const int64_t calls = module.processCalls();
            const bool input_changes =
                module.queuedEvents() > 0 || (source != nullptr && source->announcementsDue() > 0);
            // Cleared for each block, so a finding names the block in which the value appeared.
            bad = {};
            engine.run(size);
            const audio_thread::Tally tally = audio_thread::take();
            // Events are excused when this block held a trigger for the module's known file work.
            if (tally.total() != 0 && !fileWorkDue(module, file_work, posted, size)) audioThread(tally, plan, block);
            if (asleep && !input_changes && module.processCalls() != calls)
                add(Aspect::kSleep, "a process call while asleep with no input change (" + where(plan) + ")", "asleep");
            // The reverse of the test above. A module that has failed is left out, since its
            // missing process call has another cause, reported below.
            if (asleep && input_changes && module.processCalls() == calls && !module.failed())
                add(Aspect::kSleep, "an input change did not wake the module (" + where(plan) + ")", "wake");

            // Once the input has left its range this stays true to the end of the run, because a
            // bad value can linger in the module's state after the input is back in range.
            if (range_input != nullptr && !out_of_range)
                out_of_range = leavesRange(module, *range_input, *output_exception, size);
            for (const PinInfo& pin : pins) {
                if (pin.direction != Direction::kOut || pin.kind == PinKind::kAudio) continue;
                // Control outputs are read once, after the block, so the hash sees their last
                // value in it.
                const PinValue& value = module.pin(pin.index).value;
                hash = hashValue(hash, value);
                if (pin.kind == PinKind::kFloat && !std::isfinite(value.number) && bad.pin < 0)
                    bad = {pin.index, static_cast<float>(value.number)};
            }
            // Non-finite output counts only when the input was finite and within range; hostile
            // runs are exempt.
            if (bad.pin >= 0 && !plan.hostile && !out_of_range)
                nonFinite(module, pins[static_cast<std::size_t>(bad.pin)], bad.value, plan, block_clock);
            if (module.failed()) {
                add(plan.hostile ? Aspect::kInput : Aspect::kLife,
                    "the module stopped (" + where(plan) + ", block " + std::to_string(block + 1) +
                        "): " + module.failure(),
                    "failed");
                return outcome;
            }
        }
        outcome.ran = true;
        // The number of process calls is part of the hash, so two runs with equal output but
        // different sleeping also count as different.
        outcome.hash = mixHash(hash, static_cast<uint64_t>(module.processCalls()));
        return outcome;
    }

    // One random change on one input at a position of the coming block.
    void drive(Instance& module, CheckSource* source, const Driven& input, int64_t clock, int position,
               const RunPlan& plan, Random& random) {
        // A pin's number is also its place in the list.
        const PinInfo& pin = module.info().pins[static_cast<std::size_t>(input.pin)];
        if (input.source_out >= 0) {
            // Kind 2, the hostile stream, can only be drawn in a hostile plan.
            const int kind = random.below(plan.hostile ? 3 : 2);
            const StreamKind stream = kind == 0   ? StreamKind::kConstant
                                      : kind == 1 ? StreamKind::kNoise
                                                  : StreamKind::kHostile;
            source->schedule(input.source_out, position, stream,
                             static_cast<float>(randomValue(pin, random, plan.hostile).number));
            return;
        }
        PinEvent event;
        // Events carry an absolute clock, while the source above takes a position within the
        // block: a block at 2048 with position 5 gives 2053.
        event.clock = clock + position;
        event.pin = input.pin;
        event.value = randomValue(pin, random, plan.hostile);
        module.post(std::move(event));
    }

    // The module's own file work is due in this block: a sample of exactly 1.0 on a trigger
    // audio input, or a value posted to a trigger control input.
    static bool fileWorkDue(const Instance& module, const FileWorkException* exception, const std::set<int>& posted,
                            int count) {
        if (exception == nullptr) return false;
        for (const char* name : exception->trigger_pins) {
            const PinInfo* pin = name != nullptr ? module.info().findPin(name) : nullptr;
            // Names that are null or that the module does not have are passed over.
            if (pin == nullptr) continue;
            if (pin->kind != PinKind::kAudio) {
                if (posted.count(pin->index) != 0) return true;
                continue;
            }
            const float* samples = module.pin(pin->index).buffer;
            if (samples != nullptr && std::find(samples, samples + count, 1.0f) != samples + count) return true;
        }
        return false;
    }

    static bool leavesRange(const Instance& module, const PinInfo& pin, const OutputException& range, int count) {
        // Both bounds belong to the range. The test is negated so that NaN, for which both
        // comparisons are false, counts as outside.
        const auto outside = [&](double x) { return !(x >= range.low && x <= range.high); };
        if (pin.kind != PinKind::kAudio) return outside(module.pin(pin.index).value.number);
        const float* samples = module.pin(pin.index).buffer;
        return samples != nullptr &&
               std::any_of(samples, samples + count, [&](float x) { return outside(static_cast<double>(x)); });
    }

    void nonFinite(const Instance& module, const PinInfo& pin, float value, const RunPlan& plan, int64_t clock) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        add(Aspect::kOutput,
            "output \"" + pin.name + "\" is " + text + " from finite input (" + where(plan) + ", block at sample " +
                std::to_string(clock) + "; inputs " + inputsText(module) + ")",
            "output " + pin.name);
    }

    // The numeric inputs as the module last saw them (audio: the block's first sample).
    static std::string inputsText(const Instance& module) {
        std::string text;
        for (const PinInfo& pin : module.info().pins) {
            if (pin.direction != Direction::kIn) continue;
            double number = 0.0;
            if (pin.kind == PinKind::kAudio && module.pin(pin.index).buffer != nullptr)
                number = static_cast<double>(module.pin(pin.index).buffer[0]);
            else if (pin.kind == PinKind::kFloat || pin.kind == PinKind::kEnum || pin.kind == PinKind::kInteger)
                number = module.pin(pin.index).value.number;
            else
                continue;
            char value[48];
            // Nine significant digits are enough to give back a float exactly, so the printed
            // inputs can be used to repeat the case.
            std::snprintf(value, sizeof value, "=%.9g", number);
            text += (text.empty() ? "\"" : ", \"") + pin.name + "\"" + value;
        }
        return text;
    }

    void audioThread(const audio_thread::Tally& tally, const RunPlan& plan, int block) {
        for (int kind = 0; kind < audio_thread::kEventKinds; ++kind) {
            // Each kind of event that occurred in the block becomes its own finding, with its
            // count and, if known, the first function and its call stack.
            if (tally.counts[kind] == 0) continue;
            const auto event = static_cast<audio_thread::Event>(kind);
            std::string text = std::to_string(tally.counts[kind]) + " × " + audio_thread::eventName(event) +
                               " inside a process call (" + where(plan) + ", block " + std::to_string(block + 1) + ")";
            if (tally.first_function[kind] != nullptr) {
                text += "; first: ";
                text += tally.first_function[kind];
                const std::vector<std::string> frames =
                    audio_thread::describeStack(tally.first_stack[kind], tally.first_depth[kind], file_.string());
                for (const std::string& frame : frames) text += " < " + frame;
            }
            add(Aspect::kAudioThread, text, std::string("thread ") + audio_thread::eventName(event));
        }
    }

    std::filesystem::path file_;
    CheckOptions options_;
    LevelPlan plan_;
    PluginReport& report_;
    // Null between the loads in checkLife; makeInstance needs it set.
    std::shared_ptr<PluginLibrary> library_;
    ModuleInfo info_;
};

}  // namespace

PluginReport checkPlugin(const std::filesystem::path& file, const CheckOptions& options) {
    PluginReport report;
    // The checker is gone when this line ends, while the report it wrote to lives on and is
    // returned, even for a file that did not load.
    Checker(file, options, report).run();
    return report;
}

}  // namespace vorlane::host::check
