/*
 * Runs a patch offline, writes its WAV, PNG and log files and warns about results that look wrong.
 * renderPatch() builds the patch and plans the outputs; unless it only checks, it then attaches
 * the log watchers, starts the host and repeats one cycle per block: run, write audio, write log
 * lines, paint due panels, report progress. WAV and log targets point into the vector of plans,
 * and the plans point into the patch, so both must stay in place. After the commit only warnings
 * follow.
 */
#include "host/render/render.h"

#include <algorithm>
#include <memory>

#include "host/outputs/interrupt_cleanup.h"
#include "host/outputs/log_writer.h"
#include "host/outputs/output_files.h"
#include "host/outputs/panel_png.h"
#include "host/outputs/wav_writer.h"
#include "host/patch/patch.h"
#include "host/patch/patch_build.h"
#include "host/render/output_plan.h"
#include "host/render/silence_causes.h"
#include "host/render/wave_checks.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

namespace {

// `plan` points into renderPatch()'s vector of plans, which must not grow while targets exist.
// Entry c of `channels` belongs to pin c of the plan.
struct WavTarget {
    const PlannedOutput* plan = nullptr;
    std::unique_ptr<WavWriter> writer;
    std::vector<const float*> channels;
};

// The writer has its own allocation because the watch callbacks keep its raw address, which must
// hold when the vector of targets grows.
struct LogTarget {
    const PlannedOutput* plan = nullptr;
    std::unique_ptr<LogWriter> writer;
};

// What silences the channels of a WAV output, where the host can tell; once per cause.
void warnSilenceCauses(Host& host, const PlannedOutput& plan, const std::vector<std::size_t>& channels,
                       const EventTargets& events, const std::function<void(const std::string&)>& warn) {
    // Kept per call, hence per WAV file: two channels sharing a cause give one warning, but a
    // second file names the cause again.
    std::vector<std::string> said;
    for (const std::size_t c : channels)
        for (const std::string& cause : silenceCauses(host, plan.pins[c], events))
            if (std::find(said.begin(), said.end(), cause) == said.end()) {
                said.push_back(cause);
                warn("outputs.wav \"" + plan.output->written + "\": " + cause);
            }
}

// What a listener hears about a finished WAV file: silence, clipping, values that are no numbers.
void reportWav(Host& host, const WavTarget& wav, const EventTargets& events,
               const std::function<void(const std::string&)>& warn) {
    const PatchOutput& output = *wav.plan->output;
    const std::string name = "outputs.wav \"" + output.written + "\"";
    const auto& summary = wav.writer->summary();
    std::vector<std::size_t> silent;
    for (std::size_t c = 0; c < summary.size(); ++c)
        if (summary[c].silent()) silent.push_back(c);
    // A wholly silent file gets one message and its causes, without a line for each channel.
    if (silent.size() == summary.size()) {
        warn(name + " is silent: every sample is 0");
        warnSilenceCauses(host, *wav.plan, silent, events, warn);
        return;
    }
    // The strict comparison below keeps the first of equally loud channels: peaks of 0.8, 1.2 and
    // 1.2 leave index 1, reported as channel 2. A peak of exactly 1.0 brings no warning.
    std::size_t loudest = 0;
    for (std::size_t c = 0; c < summary.size(); ++c) {
        const std::string channel = "channel " + std::to_string(c + 1) + " (\"" + output.pins[c] + "\")";
        if (summary[c].silent() && summary.size() > 1) warn(name + ": " + channel + " is silent");
        if (summary[c].non_finite > 0)
            warn(name + ": " + channel + " holds " + std::to_string(summary[c].non_finite) +
                 " samples that are not numbers (NaN or infinite)");
        if (summary[c].peak > summary[loudest].peak) loudest = c;
    }
    warnSilenceCauses(host, *wav.plan, silent, events, warn);
    if (summary[loudest].peak > 1.0f)
        warn(name + " peaks at " + readableNumber(static_cast<double>(summary[loudest].peak)) + " on channel " +
             std::to_string(loudest + 1) + " (\"" + output.pins[loudest] +
             "\"): above 1.0, it clips once converted to a fixed-point format");
}

}  // namespace

std::vector<std::filesystem::path> renderPatch(const std::filesystem::path& patch_file, const RenderOptions& options) {
    const Patch patch = readPatch(patch_file);
    HostOptions host_options;
    if (!options.plugin_folder.empty()) host_options.plugin_folder = options.plugin_folder;
    host_options.sample_rate = patch.sample_rate;
    host_options.block_size = patch.block_size;
    host_options.data_root = patch.data_root;
    // An unset options.warn drops the text, so the code below can warn without asking. The host
    // receives this before it is constructed and has it while the patch is built.
    const auto warn = [&options](const std::string& text) {
        if (options.warn) options.warn(text);
    };
    host_options.on_warning = warn;
    Host host(host_options);
    PendingFiles files;
    std::vector<PlannedOutput> plans;
    // Adds the patch's file name to errors from building and planning; errors from readPatch()
    // pass on as they are.
    try {
        buildPatch(patch, host);
        plans = planOutputs(patch, host, &files);
    } catch (const HostError& problem) {
        throw HostError("patch \"" + patch_file.string() + "\": " + problem.what());
    }
    std::vector<std::filesystem::path> written;
    // Filled in the patch's order before the check-only return, which hands back the same list.
    for (const PlannedOutput& plan : plans) written.push_back(plan.output->file);
    // A patch that says "outputs": {} means to write none (its modules write files of their own).
    if (!patch.outputs_given)
        warn("patch \"" + patch_file.string() + "\" has no outputs: the render writes no WAV, PNG or log file");
    // One event may address several pins, so each pin it resolves to is entered by instance and
    // index.
    EventTargets event_targets;
    for (const PatchEvent& event : patch.events)
        for (const PinRef& pin : host.pins(event.pin)) event_targets.insert({pin.instance, pin.index});
    if (options.check_only) {
        warnAboutWaves(host, false, warn);
        for (const PlannedOutput& plan : plans) {
            if (plan.output->kind != OutputKind::kWav) continue;
            // Nothing has been rendered, so silence cannot be measured: all channel indexes are
            // passed, where reportWav() passes just the silent ones.
            std::vector<std::size_t> channels(plan.pins.size());
            for (std::size_t c = 0; c < channels.size(); ++c) channels[c] = c;
            warnSilenceCauses(host, plan, channels, event_targets, warn);
        }
        return written;
    }
    // From here on the temporary files exist; an interrupted render takes them along.
    files.removeStaleTemporaries();
    // Needs a name to last until the function ends; an unnamed object would be destroyed at the
    // end of this statement.
    const RemoveOnInterrupt remove_on_interrupt(files.temporaryPaths());
    std::vector<const PlannedOutput*> pngs;  // in time order
    for (const PlannedOutput& plan : plans)
        if (plan.output->kind == OutputKind::kPng) pngs.push_back(&plan);
    // paint_due() moves through this list with one forward index, so a PNG out of time order would
    // hold up those behind it. Equal times keep the patch's order.
    std::stable_sort(pngs.begin(), pngs.end(),
                     [](const PlannedOutput* a, const PlannedOutput* b) { return a->output->time < b->output->time; });
    // Logs listen from the start: modules send values while they open.
    std::vector<LogTarget> logs;
    for (const PlannedOutput& plan : plans) {
        if (plan.output->kind != OutputKind::kLog) continue;
        logs.push_back({&plan, std::make_unique<LogWriter>(plan.temporary)});
        LogWriter* log = logs.back().writer.get();
        for (std::size_t i = 0; i < plan.pins.size(); ++i) {
            const PinRef& pin = plan.pins[i];
            // The callback owns copies of the pin's written name and its kind, but holds the
            // writer by address. Events without a value leave no entry.
            host.engine().watch(*pin.instance, pin.index,
                                [log, name = plan.output->pins[i], kind = pin.info->kind](const PinEvent& event) {
                                    if (event.carries_value) log->add(event.clock, name, kind, event.value);
                                });
        }
    }
    host.start();
    for (const PlannedOutput* png : pngs)
        if (!host.instance(png->output->instance).hasPanelObject())
            throw HostError("the panel of \"" + png->output->instance + "\" could not be made");

    std::vector<WavTarget> wavs;
    for (const PlannedOutput& plan : plans) {
        if (plan.output->kind != OutputKind::kWav) continue;
        WavTarget target;
        target.plan = &plan;
        target.writer = std::make_unique<WavWriter>(plan.temporary, static_cast<int>(plan.pins.size()),
                                                    static_cast<int>(patch.sample_rate), plan.output->file.string());
        // Buffer addresses are taken once, in pin order, and read again after each run().
        for (const PinRef& pin : plan.pins) target.channels.push_back(pin.instance->audioBuffer(pin.index));
        wavs.push_back(std::move(target));
    }

    const int64_t total = patch.durationSamples();
    std::size_t next_png = 0;
    auto paint_due = [&](int64_t clock) {
        while (next_png < pngs.size() && patch.sampleAt(pngs[next_png]->output->time) <= clock) {
            const PlannedOutput& png = *pngs[next_png];
            writePanelPng(host.instance(png.output->instance), png.output->width, png.output->height, png.temporary,
                          png.output->file.string());
            ++next_png;
        }
    };
    int64_t done = 0;
    while (done < total) {
        // The last block may be shorter: 1000 samples in blocks of 256 give 256, 256, 256 and 232.
        const auto count = static_cast<int>(std::min<int64_t>(patch.block_size, total - done));
        host.run(count);
        for (WavTarget& wav : wavs) wav.writer->write(wav.channels, count);
        done += count;
        // Comes after run(), during which the watch callbacks add their entries to the writer.
        for (LogTarget& log : logs) log.writer->writeBefore(host.clock());
        // done - 1 is the last sample run: after a first block of 256, times up to sample 255 are
        // painted and sample 256 waits for the next call.
        paint_due(done - 1);
        if (options.progress) options.progress(done, total);
    }
    paint_due(total);  // a time at the very end
    // A module that failed (threw) makes the render fail: its outputs would be silently wrong.
    for (const auto& instance : host.engine().instances())
        if (instance->failed())
            throw HostError("instance \"" + instance->name() + "\" (" + instance->info().name +
                            ") failed: " + instance->failure() + "; nothing written");
    // Closing comes after the failure check and before commit(), so a failed module or an error
    // thrown while closing leaves the files uncommitted.
    for (WavTarget& wav : wavs) wav.writer->close();
    for (LogTarget& log : logs) log.writer->close(log.plan->output->written);
    files.commit();
    warnAboutWaves(host, true, warn);  // the causes first, then the silence they make
    for (const WavTarget& wav : wavs) reportWav(host, wav, event_targets, warn);
    // Counted after close(), so lines written while closing are included.
    for (const LogTarget& log : logs)
        if (log.writer->linesWritten() == 0)
            warn("outputs.log \"" + log.plan->output->written + "\" is empty: its pins sent no value");
    return written;
}

}  // namespace vorlane::host
