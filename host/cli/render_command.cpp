// `vorlane render PATCH` and `vorlane validate PATCH`: presentation around renderPatch — the
// progress bar, the files written, warnings on standard error.
#include <iostream>
#include <memory>

#include "host/cli/command_paths.h"
#include "host/cli/commands.h"
#include "host/cli/progress_bar.h"
#include "host/render/render.h"
#include "host/text/printable_text.h"

namespace vorlane::host::cli {

namespace {

struct RenderArguments {
    std::string patch;
    bool quiet = false;
};

}  // namespace

void printWarning(const std::string& text) { std::cerr << "vorlane: warning: " << printableText(text) << std::endl; }

Subcommand addRenderCommand(CLI::App& app, const CommonOptions& common) {
    auto arguments = std::make_shared<RenderArguments>();
    CLI::App* render = app.add_subcommand("render", "run a patch (JSON) offline and write its WAV and PNG outputs");
    render->add_option("PATCH", arguments->patch, "patch file")->required();
    render->add_flag("-q,--quiet", arguments->quiet, "no progress bar, no list of files written (warnings remain)");
    return {render, [&common, arguments] {
                RenderOptions options;
                options.plugin_folder = common.plugin_folder;
                ProgressBar bar(!arguments->quiet && standardErrorIsTerminal());
                options.progress = [&bar](int64_t done, int64_t total) { bar.update(done, total); };
                options.warn = [&bar](const std::string& text) {
                    bar.breakLine();
                    printWarning(text);
                };
                const auto written = renderPatch(arguments->patch, options);
                bar.finish();
                if (!arguments->quiet)
                    for (const auto& file : written) std::cout << "wrote " << printableText(displayPath(file)) << "\n";
            }};
}

Subcommand addValidateCommand(CLI::App& app, const CommonOptions& common) {
    auto patch = std::make_shared<std::string>();
    CLI::App* validate = app.add_subcommand("validate", "check a patch as render would, without running it");
    validate->add_option("PATCH", *patch, "patch file")->required();
    return {validate, [&common, patch] {
                RenderOptions options;
                options.plugin_folder = common.plugin_folder;
                options.check_only = true;
                options.warn = printWarning;
                renderPatch(*patch, options);
                std::cout << printableText(*patch) << ": ok\n";
            }};
}

}  // namespace vorlane::host::cli
