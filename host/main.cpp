// The `vorlane` command: info about plug-ins, and offline rendering of patches.
#include <CLI/CLI.hpp>

#include <iostream>

#include "host/cli/response_command.h"
#include "host/host_error.h"
#include "host/info_command.h"
#include "host/plugin_folder.h"
#include "host/render.h"

// Declares the options and subcommands first, parses, then acts on the subcommand that was chosen.
// CLI11 writes parsed values into the local variables bound here, so they must stay alive through
// the parse. Results go to standard output and errors to standard error, with exit status 1 for a
// failure.
int main(int argc, char** argv) {
    using namespace vorlane::host;
    CLI::App app{"Vorlane module host: inspect plug-ins and render patches offline"};
    // Exactly one subcommand must be given; none, or two, is a parse error.
    app.require_subcommand(1);
    app.fallthrough();  // --plugin-dir also after the subcommand
    // The default is worked out before parsing so that the help can show it; --plugin-dir then
    // replaces it.
    std::string plugin_folder = defaultPluginFolder().string();
    app.add_option("--plugin-dir", plugin_folder, "folder holding the plug-in files")->capture_default_str();

    std::vector<std::string> plugins;
    CLI::App* info = app.add_subcommand("info", "print a plug-in's version, names, about text and pin table");
    info->add_option("PLUGIN", plugins, "plug-in file or module name")->required();

    std::string patch;
    bool quiet = false;
    CLI::App* render = app.add_subcommand("render", "run a patch (JSON) offline and write its outputs");
    render->add_option("PATCH", patch, "patch file")->required();
    render->add_flag("-q,--quiet", quiet, "no progress bar, no list of files written");

    // Kept apart from render's `patch`, so each positional argument has a variable of its own.
    std::string checked_patch;
    CLI::App* validate = app.add_subcommand("validate", "check a patch as render would, without running it");
    validate->add_option("PATCH", checked_patch, "patch file")->required();

    addResponseCommand(app, plugin_folder);  // runs from its own callback

    // On a parse error, and also for --help, this macro prints the message and returns from main
    // with CLI11's exit code, so nothing below runs.
    CLI11_PARSE(app, argc, argv);
    try {
        if (info->parsed()) {
            PluginFolder folder(plugin_folder);
            bool first = true;
            for (const std::string& plugin : plugins) {
                // Puts a blank line between modules but none before the first or after the last.
                if (!first) std::cout << "\n";
                first = false;
                printModuleInfo(std::cout, folder.find(plugin)->info());
            }
        } else if (validate->parsed()) {
            RenderOptions options;
            options.plugin_folder = plugin_folder;
            // Goes through the same renderPatch as a real render, so both apply its checks; "ok"
            // is printed only if it did not throw.
            options.check_only = true;
            renderPatch(checked_patch, options);
            std::cout << checked_patch << ": ok\n";
        } else if (render->parsed()) {
            RenderOptions options;
            options.plugin_folder = plugin_folder;
            // One flag governs both the progress bar and the list of files, so a quiet render
            // prints neither.
            options.progress = !quiet;
            for (const auto& file : renderPatch(patch, options))
                if (!quiet) std::cout << "wrote " << file.string() << "\n";
        }
    } catch (const HostError& problem) {
        std::cerr << "vorlane: error: " << problem.what() << "\n";
        return 1;
    } catch (const std::exception& problem) {
        std::cerr << "vorlane: error: " << problem.what() << "\n";
        return 1;
    }
    // Also reached after the response subcommand, which matches none of the branches above.
    return 0;
}
