// `vorlane check [PLUGIN...]`: every plug-in of the folder (or those named) checked the same way
// every time — description, life, random input, finite output, the audio thread, determinism,
// sleep — at a level from 1 (quick) to 5 (long), with a seed that repeats a run exactly.
#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "host/builtins/registry.h"
#include "host/check/check_plugin.h"
#include "host/check/check_runner.h"
#include "host/cli/command_paths.h"
#include "host/cli/commands.h"
#include "host/engine/audio_thread_watch.h"
#include "host/plugins/plugin_folder.h"
#include "host/text/host_error.h"

namespace vorlane::host::cli {

namespace {

// Filled by the option parser and read when the command runs. A seed of 0 stands for "none given",
// and the timeout becomes the hang limit of runIsolated.
struct CheckArguments {
    std::vector<std::string> plugins;
    int level = 2;
    uint64_t seed = 0;
    int timeout = 120;
};

// The named plug-ins' files, or every file of the folder; files that do not load are failures.
std::vector<std::filesystem::path> pluginFiles(const CommonOptions& common, const CheckArguments& arguments,
                                               std::vector<std::string>& unloadable) {
    PluginFolder folder(common.plugin_folder);
    std::vector<std::filesystem::path> files;
    if (!arguments.plugins.empty()) {
        for (const std::string& name : arguments.plugins) {
            // Built-ins have no plug-in file to hand to the child, so naming one ends the command
            // before any check runs.
            if (findBuiltin(name) != nullptr) throw HostError("\"" + name + "\" is a built-in, not a plug-in");
            files.push_back(folder.find(name)->info().file);
        }
        // Named plug-ins leave `unloadable` untouched; only the scan of the whole folder fills it.
        return files;
    }
    // With an error code, a folder that cannot be examined counts as missing instead of throwing a
    // filesystem error.
    std::error_code error;
    if (!std::filesystem::is_directory(folder.folder(), error))
        throw HostError("plug-in folder \"" + folder.folder().string() + "\" does not exist");
    for (const auto& library : folder.all()) files.push_back(library->info().file);
    unloadable = folder.skipped();
    return files;
}

// Uses the file rather than the name the user typed, so the line repeats one plug-in's run even
// when the whole folder was checked: level 2 and seed 7 give "vorlane check --level 2 --seed 7
// plugins/a.so".
std::string repeatLine(const CheckArguments& arguments, const std::filesystem::path& file) {
    return "vorlane check --level " + std::to_string(arguments.level) + " --seed " + std::to_string(arguments.seed) +
           " " + displayPath(file);
}

// Exit 1 when a plug-in failed a check.
void runChecks(const CommonOptions& common, CheckArguments& arguments) {
    // A non-empty text is the reason why the audio-thread watch cannot work. The command then
    // stops, since a run without the watch could pass plug-ins whose audio thread was not
    // observed.
    const std::string watch = host::audio_thread::prepare();
    if (!watch.empty()) throw HostError(watch);
    std::vector<std::string> unloadable;
    const std::vector<std::filesystem::path> files = pluginFiles(common, arguments, unloadable);
    // The folder is closed again: each check loads (and unloads) its file itself.
    std::cout << "vorlane check: level " << arguments.level << ", seed " << arguments.seed << ", " << files.size()
              << " plug-in" << (files.size() == 1 ? "" : "s") << "\n";
    // Counts plug-ins, not faults: a file that did not load adds one, and so does a plug-in with
    // several findings.
    int failed = 0;
    for (const std::string& problem : unloadable) {
        ++failed;
        std::cout << "FAIL  " << problem << "\n";
    }
    // data_root stays empty here because the child sets its own folder.
    check::CheckOptions options;
    options.level = arguments.level;
    options.seed = arguments.seed;
    for (const std::filesystem::path& file : files) {
        const auto started = std::chrono::steady_clock::now();
        // The files run one after another, each in its own child, so a plug-in that crashes or
        // hangs costs only its own check and the loop goes on.
        const check::IsolatedReport report = check::runIsolated(file, options, arguments.timeout);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::ostringstream time;
        time << std::fixed << std::setprecision(1) << seconds << " s";
        // A file that failed before its module name was known is shown by its path instead.
        const std::string name = report.module.empty() ? displayPath(file) : "\"" + report.module + "\"";
        if (report.findings.empty()) {
            std::cout << "ok    " << name << " (" << file.filename().string() << ", " << time.str() << ")\n";
            continue;
        }
        ++failed;
        std::cout << "FAIL  " << name << " (" << file.filename().string() << ", " << time.str() << "), seed "
                  << arguments.seed << ": " << report.findings.size() << " fault"
                  << (report.findings.size() == 1 ? "" : "s") << "\n";
        for (const check::Finding& finding : report.findings)
            std::cout << "  " << check::aspectName(finding.aspect) << ": " << finding.text << "\n";
        std::cout << "  repeat: " << repeatLine(arguments, file) << "\n";
    }
    // The report is flushed before the error is thrown, so it is complete by the time the caller
    // handles the failure.
    std::cout.flush();
    if (failed != 0)
        throw HostError(std::to_string(failed) + " plug-in" + (failed == 1 ? "" : "s") + " failed the check (seed " +
                        std::to_string(arguments.seed) + ")");
}

}  // namespace

Subcommand addCheckCommand(CLI::App& app, const CommonOptions& common) {
    // The parser keeps references to these fields and writes them after this function has
    // returned. The shared pointer held by the returned callback keeps them alive; `common` is
    // held by reference, so the caller must keep it until the command has run.
    auto arguments = std::make_shared<CheckArguments>();
    CLI::App* command = app.add_subcommand(
        "check", "check plug-ins: description, life, random input, finite output, audio thread, determinism, sleep");
    command->add_option("PLUGIN", arguments->plugins, "module name or id, or plug-in file (default: every plug-in)");
    command->add_option("--level", arguments->level, "1 (quick) to 5 (long)")
        ->check(CLI::Range(check::kLowestLevel, check::kHighestLevel))
        ->capture_default_str();
    command->add_option("--seed", arguments->seed, "the seed of the random input (default: a new one, printed)");
    command->add_option("--timeout", arguments->timeout, "seconds without progress that count as a hang")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    return {command, [&common, arguments] {
                // Drawn when the command runs, after parsing. The remainder plus one lies between
                // 1 and 1000000000, so it is never the 0 that means "none": a draw of 4294967295
                // gives 294967296. The seed is then printed and shared by all the files of the
                // run.
                if (arguments->seed == 0) arguments->seed = std::random_device{}() % 1000000000u + 1u;
                runChecks(common, *arguments);
            }};
}

}  // namespace vorlane::host::cli
