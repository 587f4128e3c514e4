/*
 * Turns a patch file into WAV and PNG files in one offline pass. renderPatch() builds the patch
 * into a Host, and planOutputs() checks pins and panels and reserves a temporary path for each
 * output. After start() the host advances block by block, while audio is appended to the writers
 * and panels are painted once their time has come. The commit comes last, after the check for
 * failed instances and the closing of the writers, so an exception on the way skips it.
 */
#include "host/render.h"

#include <algorithm>
#include <memory>

#include "host/output_files.h"
#include "host/patch.h"
#include "host/progress_bar.h"
#include "hostbind/gdi/gdi_surface.h"

namespace vorlane::host {

namespace {

// One WAV file being written, with the address of each channel's audio buffer. The addresses are
// fetched once after start() and read again after every block.
struct WavTarget {
    std::unique_ptr<WavWriter> writer;
    std::vector<const float*> channels;
};

// Paints a panel into a fresh image and saves it under `path`.
void drawPanel(Host& host, const PngOutput& png, const std::filesystem::path& path) {
    HDC dc = gdi_surface_create(png.width, png.height, RGB(0, 0, 0));
    if (dc == nullptr)
        throw HostError("cannot make a " + std::to_string(png.width) + "x" + std::to_string(png.height) + " image");
    // Both results are kept rather than thrown at once, so that the surface is destroyed before
    // either error leaves. A failed paint skips the saving.
    const bool painted = host.paint(png.instance, dc, png.width, png.height);
    const bool saved = painted && gdi_surface_write_png(dc, path.c_str()) != 0;
    gdi_surface_destroy(dc);
    if (!painted) throw HostError("the panel of \"" + png.instance + "\" failed to paint");
    if (!saved) throw HostError("cannot write \"" + png.file.string() + "\"");
}

// Checks every output and reserves its temporary file, before anything runs.
void planOutputs(const Patch& patch, Host& host, PendingFiles& files, std::vector<std::filesystem::path>& written,
                 std::vector<std::pair<std::filesystem::path, std::vector<PinRef>>>& wav_plans,
                 std::vector<std::pair<PngOutput, std::filesystem::path>>& pngs) {
    // WAV files are planned before PNG files, and the returned list has them in that order too.
    for (const WavOutput& wav : patch.wav_outputs) {
        std::vector<PinRef> pins;
        for (const std::string& reference : wav.pins) {
            const PinRef pin = host.pin(reference);
            if (pin.gui || pin.info->kind != PinKind::Audio)
                throw HostError("outputs.wav pin \"" + reference + "\" is not an audio pin");
            pins.push_back(pin);
        }
        wav_plans.emplace_back(files.reserve(wav.file), std::move(pins));
        written.push_back(wav.file);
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

}  // namespace

std::vector<std::filesystem::path> renderPatch(const std::filesystem::path& patch_file, const RenderOptions& options) {
    const Patch patch = readPatch(patch_file);
    HostOptions host_options;
    if (!options.plugin_folder.empty()) host_options.plugin_folder = options.plugin_folder;
    host_options.sample_rate = patch.sample_rate;
    host_options.block_size = patch.block_size;
    host_options.data_root = patch.data_root;
    Host host(host_options);
    PendingFiles files;
    std::vector<std::filesystem::path> written;
    std::vector<std::pair<std::filesystem::path, std::vector<PinRef>>> wav_plans;
    std::vector<std::pair<PngOutput, std::filesystem::path>> pngs;
    // Errors from building and planning gain the patch's file name here; readPatch() stands
    // outside, so its errors pass on unchanged.
    try {
        buildPatch(patch, host);
        planOutputs(patch, host, files, written, wav_plans, pngs);
    } catch (const HostError& problem) {
        throw HostError("patch \"" + patch_file.string() + "\": " + problem.what());
    }
    if (options.check_only) return written;
    // paintDue() walks this list with a single forward index, so the times must ascend. The stable
    // sort leaves PNGs of equal time in the patch's order.
    std::stable_sort(pngs.begin(), pngs.end(),
                     [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    host.start();
    for (const auto& [png, path] : pngs)
        if (!host.instance(png.instance).hasPanelObject())
            throw HostError("the panel of \"" + png.instance + "\" could not be made");

    std::vector<WavTarget> wavs;
    for (auto& [path, pins] : wav_plans) {
        WavTarget target;
        target.writer =
            std::make_unique<WavWriter>(path, static_cast<int>(pins.size()), static_cast<int>(patch.sample_rate));
        for (const PinRef& pin : pins) target.channels.push_back(pin.instance->audioBuffer(pin.index));
        wavs.push_back(std::move(target));
    }

    const int64_t total = patch.durationSamples();
    ProgressBar bar(total, options.progress && standardErrorIsTerminal());
    std::size_t next_png = 0;
    // Paints what is due up to `clock`. next_png never goes back, so a later call does not paint
    // the same PNG again.
    auto paintDue = [&](int64_t clock) {
        while (next_png < pngs.size() && patch.sampleAt(pngs[next_png].first.time) <= clock) {
            drawPanel(host, pngs[next_png].first, pngs[next_png].second);
            ++next_png;
        }
    };
    int64_t done = 0;
    while (done < total) {
        // The last block is cut to what remains: 1200 samples in blocks of 512 give counts of 512,
        // 512 and 176.
        const auto count = static_cast<int>(std::min<int64_t>(patch.block_size, total - done));
        host.run(count);
        for (WavTarget& wav : wavs) wav.writer->write(wav.channels, count);
        done += count;
        // done - 1 is the last sample just run. After a first block of 512, PNGs at samples 0 to
        // 511 are painted, and one at 512 waits for the next call.
        paintDue(done - 1);
        bar.update(done);
    }
    paintDue(total);  // a time at the very end
    bar.finish();
    // A module that failed (threw) makes the render fail: its outputs would be silently wrong.
    for (const auto& instance : host.engine().instances())
        if (instance->failed())
            throw HostError("instance \"" + instance->name() + "\" (" + instance->info().name +
                            ") failed: " + instance->failure() + "; nothing written");
    // The writers finish with their temporary files before commit() deals with them.
    for (WavTarget& wav : wavs) wav.writer->close();
    files.commit();
    return written;
}

}  // namespace vorlane::host
