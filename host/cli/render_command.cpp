// `vorlane render PATCH` and `vorlane validate PATCH`: presentation around renderPatch — the
// progress bar, the files written, warnings on standard error.
#include <iostream>
#include <memory>

#include "host/cli/command_paths.h"
#include "host/cli/commands.h"
#include "host/cli/progress_bar.h"
#include "host/render/render.h"
#include "host/text/host_error.h"
#include "host/text/printable_text.h"

namespace vorlane::host::cli {

namespace {

// Filled by the parser and read by the closure that renders; both reach it through one shared
// pointer, so it survives the return of addRenderCommand.
struct RenderArguments {
    std::string patch;
    bool quiet = false;
};

}  // namespace

// Also the warning printer of the list and play commands. The text goes through printableText
// first, and endl flushes each warning at once.
void printWarning(const std::string& text) { std::cerr << "vorlane: warning: " << printableText(text) << std::endl; }

Subcommand addRenderCommand(CLI::App& app, const CommonOptions& common) {
    auto arguments = std::make_shared<RenderArguments>();
    CLI::App* render = app.add_subcommand("render", "run a patch (JSON) offline and write its WAV and PNG outputs");
    render->add_option("PATCH", arguments->patch, "patch file")->required();
    render->add_flag("-q,--quiet", arguments->quiet, "no progress bar, no list of files written (warnings remain)");
    return {render, [&common, arguments] {
                RenderOptions options;
                options.plugin_folder = common.plugin_folder;
                // Both conditions must hold: --quiet turns the bar off even on a terminal, and
                // redirected standard error gets none. The callbacks below refer to this bar, so
                // it must live until renderPatch returns.
                ProgressBar bar(!arguments->quiet && standardErrorIsTerminal());
                options.progress = [&bar](int64_t done, int64_t total) { bar.update(done, total); };
                options.warn = [&bar](const std::string& text) {
                    // Without this the warning would be written onto the end of the bar's line.
                    bar.breakLine();
                    printWarning(text);
                };
                // If this throws, the list of files is never printed and the error passes on to
                // the caller.
                const auto written = renderPatch(arguments->patch, options);
                // The bar is ended before anything goes to standard output, so the file list does
                // not run into it.
                bar.finish();
                // Quiet also drops the message for a patch without outputs, not just the list.
                if (arguments->quiet) return;
                for (const auto& file : written) std::cout << "wrote " << printableText(displayPath(file)) << "\n";
                // A patch whose modules write their own files (an export) names no outputs: say it ran.
                if (written.empty())
                    std::cout << printableText(arguments->patch) << ": rendered, no outputs of its own\n";
            }};
}

Subcommand addValidateCommand(CLI::App& app, const CommonOptions& common) {
    auto patches = std::make_shared<std::vector<std::string>>();
    CLI::App* validate = app.add_subcommand("validate", "check patches as render would, without running them");
    validate->add_option("PATCH", *patches, "patch files")->required();
    return {
        validate, [&common, patches] {
            RenderOptions options;
            options.plugin_folder = common.plugin_folder;
            // The same renderPatch does the checking, so validate and render share one entry
            // point; the returned file list is ignored.
            options.check_only = true;
            // There is no bar here to break, so warnings go straight to the printer.
            options.warn = printWarning;
            // Every patch is checked; one that is bad fails the command once all are done.
            int bad = 0;
            for (const std::string& patch : *patches) {
                try {
                    renderPatch(patch, options);
                    std::cout << printableText(patch) << ": ok" << std::endl;
                } catch (const HostError& problem) {
                    // A lone patch passes on its own error, which avoids reporting it twice and
                    // adding a "1 of 1" summary.
                    if (patches->size() == 1) throw;
                    std::cout.flush();
                    std::cerr << "vorlane: error: " << problem.what() << std::endl;
                    ++bad;
                }
            }
            // The count makes the command fail as a whole: two bad patches among five end in "2 of
            // 5 patches are bad", after the good ones have printed ok.
            if (bad > 0)
                throw HostError(std::to_string(bad) + " of " + std::to_string(patches->size()) + " patches are bad");
        }};
}

}  // namespace vorlane::host::cli
