// `vorlane`: the Vorlane module host on the command line — list, describe and check modules, render
// patches offline, play them live on JACK. The subcommands live in cli/, one file each.
#include <CLI/CLI.hpp>

#include <iostream>

#include "host/cli/command_paths.h"
#include "host/cli/commands.h"
#include "host/text/host_error.h"
#include "host/text/nearest_names.h"
#include "host/text/printable_text.h"

#ifndef VORLANE_VERSION
// Must be a string literal: main() joins it to "vorlane " at compile time.
#define VORLANE_VERSION "unknown"
#endif

namespace {

using namespace vorlane::host;
using namespace vorlane::host::cli;

// The statuses described here are what main() returns through kExitOk, kExitFailed and kExitUsage;
// change them together.
constexpr const char* kFooter =
    "Exit status: 0 done (warnings, if any, on standard error); 1 a bad patch, an unknown module, a failed\n"
    "render or a plug-in that failed a check; 2 a wrong command line.\n"
    "Audio values: a sample value of 0.1 is 1 V, 1 V per octave, 5 V = 440 Hz; a patch takes 0.5 or \"5 V\".";

// The text may quote words from the command line, so it goes through printableText first.
// Returning the status lets callers report and return in one statement.
int usageError(const std::string& text, const std::string& help) {
    std::cerr << "vorlane: error: " << printableText(text) << "; " << help << "\n";
    return kExitUsage;
}

// The command line could not be parsed: help and version end here too.
int parseFailure(CLI::App& app, const std::vector<Subcommand>& commands, const CLI::ParseError& problem) {
    // CLI11 reports --help and --version by throwing too, with a success code; app.exit() prints
    // their text and returns 0.
    if (problem.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(problem);
    // If a subcommand was recognised before the error, the hint names its own help, as in "see
    // vorlane render --help".
    std::string chosen;
    for (const Subcommand& command : commands)
        if (command.app->parsed()) chosen = command.app->get_name();
    // Words left over with no subcommand recognised mean a mistyped command. The first one that is
    // not an option is reported, with similar names suggested; if only options are left, the
    // general message below is used.
    if (chosen.empty() && dynamic_cast<const CLI::ExtrasError*>(&problem) != nullptr) {
        for (const std::string& word : app.remaining()) {
            if (word.empty() || word.front() == '-') continue;
            std::vector<std::string> names;
            for (const Subcommand& command : commands) names.push_back(command.app->get_name());
            return usageError("unknown command \"" + word + "\"" + didYouMean(word, names),
                              "vorlane --help lists the commands");
        }
    }
    return usageError(problem.what(), chosen.empty() ? "see vorlane --help" : "see vorlane " + chosen + " --help");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The Vorlane module host: list and describe modules, render patches offline, play them live on JACK.",
                 "vorlane"};
    app.set_version_flag("--version", "vorlane " VORLANE_VERSION);
    // Zero is allowed so that a bare `vorlane` gets as far as printing the help below.
    app.require_subcommand(0, 1);
    app.fallthrough();  // --plugin-dir also after the subcommand
    app.footer(kFooter);
    // Declared before the commands, which keep references to it, and filled first so that the help
    // shows the real default folder.
    CommonOptions common{displayPath(pluginFolderBesideProgram())};
    app.add_option("--plugin-dir", common.plugin_folder, "folder holding the plug-in files")->capture_default_str();
    const std::vector<Subcommand> commands{addListCommand(app, common),     addInfoCommand(app, common),
                                           addRenderCommand(app, common),   addValidateCommand(app, common),
                                           addResponseCommand(app, common), addCheckCommand(app, common),
                                           addPlayCommand(app, common)};
    // Parsing only fills in options; the work starts in the second try block. That keeps a wrong
    // command line (kExitUsage) apart from a failed job (kExitFailed).
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& problem) {
        return parseFailure(app, commands, problem);
    }
    try {
        // At most one subcommand can have been parsed, so the first match ends the search.
        for (const Subcommand& command : commands) {
            if (!command.app->parsed()) continue;
            command.run();
            return kExitOk;
        }
        std::cout << app.help();               // no subcommand: what there is to do
    } catch (const std::exception& problem) {  // HostError, and whatever else a module or file threw
        std::cerr << "vorlane: error: " << printableText(problem.what()) << "\n";
        return kExitFailed;
    }
    return kExitOk;
}
