#include "host/render/render.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "host/outputs/interrupt_cleanup.h"
#include "host/outputs/log_writer.h"
#include "host/outputs/output_files.h"
#include "host/outputs/wav_writer.h"
#include "host/patch/patch.h"
#include "host/patch/patch_build.h"
#include "host/text/readable_number.h"
#include "hostbind/gdi/gdi_surface.h"

namespace vorlane::host {

namespace {

struct WavTarget {
    const WavOutput* output = nullptr;
    std::unique_ptr<WavWriter> writer;
    std::vector<const float*> channels;
};

struct WavPlan {
    const WavOutput* output = nullptr;
    std::filesystem::path temporary;
    std::vector<PinRef> pins;
};

struct LogPlan {
    const LogOutput* output = nullptr;
    std::filesystem::path temporary;
    std::vector<PinRef> pins;
};

// Paints a panel into a fresh image and saves it under `path`.
void drawPanel(Host& host, const PngOutput& png, const std::filesystem::path& path) {
    HDC dc = gdi_surface_create(png.width, png.height, RGB(0, 0, 0));
    if (dc == nullptr)
        throw HostError("cannot make a " + std::to_string(png.width) + "x" + std::to_string(png.height) + " image");
    const bool painted = host.paint(png.instance, dc, png.width, png.height);
    errno = 0;
    const bool saved = painted && gdi_surface_write_png(dc, path.c_str()) != 0;
    const int reason = errno;
    gdi_surface_destroy(dc);
    if (!painted) throw HostError("the panel of \"" + png.instance + "\" failed to paint");
    if (!saved)
        throw HostError("cannot write \"" + png.file.string() + "\"" +
                        (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()));
}

// Checks every output and reserves its temporary file, before anything runs.
void planOutputs(const Patch& patch, Host& host, PendingFiles& files, std::vector<std::filesystem::path>& written,
                 std::vector<WavPlan>& wav_plans, std::vector<LogPlan>& log_plans,
                 std::vector<std::pair<PngOutput, std::filesystem::path>>& pngs) {
    for (const WavOutput& wav : patch.wav_outputs) {
        std::vector<PinRef> pins;
        for (const std::string& reference : wav.pins) {
            const PinRef pin = host.pin(reference);
            if (pin.gui || pin.info->kind != PinKind::Audio)
                throw HostError("outputs.wav pin \"" + reference + "\" is not an audio pin");
            pins.push_back(pin);
        }
        if (patch.durationSamples() > WavWriter::maxFrames(static_cast<int>(pins.size())))
            throw HostError("outputs.wav \"" + wav.written + "\": " + std::to_string(pins.size()) + " channels of " +
                            readableNumber(patch.duration) + " s exceed the 4 GiB a WAV file can hold");
        wav_plans.push_back({&wav, files.reserve(wav.file), std::move(pins)});
        written.push_back(wav.file);
    }
    for (const LogOutput& log : patch.log_outputs) {
        std::vector<PinRef> pins;
        for (const std::string& reference : log.pins) {
            const PinRef pin = host.pin(reference);
            const std::string where = "outputs.log pin \"" + reference + "\"";
            if (pin.gui || pin.info->direction != Direction::Out)
                throw HostError(where + " is not an output: the log keeps what output pins send");
            if (pin.info->kind == PinKind::Audio)
                throw HostError(where + " is an audio pin: outputs.wav records audio");
            pins.push_back(pin);
        }
        log_plans.push_back({&log, files.reserve(log.file), std::move(pins)});
        written.push_back(log.file);
    }
    for (const PngOutput& png : patch.png_outputs) {
        Instance& instance = host.instance(png.instance);
        if (!instance.info().has_panel)
            throw HostError("outputs.png instance \"" + png.instance + "\" (" + instance.info().name +
                            ") has no panel");
        pngs.emplace_back(png, files.reserve(png.file));
        written.push_back(png.file);
    }
}

// What a listener hears about a finished WAV file: silence, clipping, values that are no numbers.
void reportWav(const WavTarget& wav, const std::function<void(const std::string&)>& warn) {
    const std::string name = "outputs.wav \"" + wav.output->written + "\"";
    const auto& summary = wav.writer->summary();
    const bool all_silent =
        std::all_of(summary.begin(), summary.end(), [](const WavWriter::ChannelSummary& c) { return c.silent(); });
    if (all_silent) {
        warn(name + " is silent: every sample is 0");
        return;
    }
    std::size_t loudest = 0;
    for (std::size_t c = 0; c < summary.size(); ++c) {
        const std::string channel = "channel " + std::to_string(c + 1) + " (\"" + wav.output->pins[c] + "\")";
        if (summary[c].silent() && summary.size() > 1) warn(name + ": " + channel + " is silent");
        if (summary[c].non_finite > 0)
            warn(name + ": " + channel + " holds " + std::to_string(summary[c].non_finite) +
                 " samples that are not numbers (NaN or infinite)");
        if (summary[c].peak > summary[loudest].peak) loudest = c;
    }
    if (summary[loudest].peak > 1.0f)
        warn(name + " peaks at " + readableNumber(static_cast<double>(summary[loudest].peak)) + " on channel " +
             std::to_string(loudest + 1) + " (\"" + wav.output->pins[loudest] +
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
    const auto warn = [&options](const std::string& text) {
        if (options.warn) options.warn(text);
    };
    host_options.on_warning = warn;
    Host host(host_options);
    PendingFiles files;
    std::vector<std::filesystem::path> written;
    std::vector<WavPlan> wav_plans;
    std::vector<LogPlan> log_plans;
    std::vector<std::pair<PngOutput, std::filesystem::path>> pngs;
    try {
        buildPatch(patch, host);
        planOutputs(patch, host, files, written, wav_plans, log_plans, pngs);
    } catch (const HostError& problem) {
        throw HostError("patch \"" + patch_file.string() + "\": " + problem.what());
    }
    // A patch that says "outputs": {} means to write none (its modules write files of their own).
    if (!patch.outputs_given)
        warn("patch \"" + patch_file.string() + "\" has no outputs: the render writes no WAV, PNG or log file");
    if (options.check_only) return written;
    // From here on the temporary files exist; an interrupted render takes them along.
    files.removeStaleTemporaries();
    const RemoveOnInterrupt remove_on_interrupt(files.temporaryPaths());
    std::stable_sort(pngs.begin(), pngs.end(),
                     [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    // Logs listen from the start: modules send values while they open.
    std::vector<std::unique_ptr<LogWriter>> logs;
    for (const LogPlan& plan : log_plans) {
        logs.push_back(std::make_unique<LogWriter>(plan.temporary));
        LogWriter* log = logs.back().get();
        for (std::size_t i = 0; i < plan.pins.size(); ++i) {
            const PinRef& pin = plan.pins[i];
            host.engine().watch(*pin.instance, pin.index,
                                [log, name = plan.output->pins[i], kind = pin.info->kind](const PinEvent& event) {
                                    if (event.carries_value) log->add(event.clock, name, kind, event.value);
                                });
        }
    }
    host.start();
    for (const auto& [png, path] : pngs)
        if (!host.instance(png.instance).hasPanelObject())
            throw HostError("the panel of \"" + png.instance + "\" could not be made");

    std::vector<WavTarget> wavs;
    for (const WavPlan& plan : wav_plans) {
        WavTarget target;
        target.output = plan.output;
        target.writer = std::make_unique<WavWriter>(plan.temporary, static_cast<int>(plan.pins.size()),
                                                    static_cast<int>(patch.sample_rate), plan.output->file.string());
        for (const PinRef& pin : plan.pins) target.channels.push_back(pin.instance->audioBuffer(pin.index));
        wavs.push_back(std::move(target));
    }

    const int64_t total = patch.durationSamples();
    std::size_t next_png = 0;
    auto paintDue = [&](int64_t clock) {
        while (next_png < pngs.size() && patch.sampleAt(pngs[next_png].first.time) <= clock) {
            drawPanel(host, pngs[next_png].first, pngs[next_png].second);
            ++next_png;
        }
    };
    int64_t done = 0;
    while (done < total) {
        const auto count = static_cast<int>(std::min<int64_t>(patch.block_size, total - done));
        host.run(count);
        for (WavTarget& wav : wavs) wav.writer->write(wav.channels, count);
        done += count;
        for (auto& log : logs) log->writeBefore(host.clock());
        paintDue(done - 1);
        if (options.progress) options.progress(done, total);
    }
    paintDue(total);  // a time at the very end
    // A module that failed (threw) makes the render fail: its outputs would be silently wrong.
    for (const auto& instance : host.engine().instances())
        if (instance->failed())
            throw HostError("instance \"" + instance->name() + "\" (" + instance->info().name +
                            ") failed: " + instance->failure() + "; nothing written");
    for (WavTarget& wav : wavs) wav.writer->close();
    for (std::size_t i = 0; i < logs.size(); ++i) logs[i]->close(log_plans[i].output->written);
    files.commit();
    for (const WavTarget& wav : wavs) reportWav(wav, warn);
    for (std::size_t i = 0; i < logs.size(); ++i)
        if (logs[i]->linesWritten() == 0)
            warn("outputs.log \"" + log_plans[i].output->written + "\" is empty: its pins sent no value");
    return written;
}

}  // namespace vorlane::host
