#pragma once
// The subcommands of `vorlane`, one file each. A subcommand adds itself to the command line
// and returns what runs it once the command line is parsed.
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace vorlane::host::cli {

// Exit statuses, as `vorlane --help` and the README state them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a bad patch, an unknown module, a failed render
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// Options that come before (or after) any subcommand.
struct CommonOptions {
    std::string plugin_folder;
};

struct Subcommand {
    CLI::App* app = nullptr;
    // Runs the subcommand; throws HostError for a failure (exit 1).
    std::function<void()> run;
};

Subcommand addListCommand(CLI::App& app, const CommonOptions& common);
Subcommand addInfoCommand(CLI::App& app, const CommonOptions& common);
Subcommand addRenderCommand(CLI::App& app, const CommonOptions& common);
Subcommand addValidateCommand(CLI::App& app, const CommonOptions& common);
Subcommand addCheckCommand(CLI::App& app, const CommonOptions& common);
// A module's magnitude response measured with sine tones through the host, as CSV and a plot.
Subcommand addResponseCommand(CLI::App& app, const CommonOptions& common);
// A patch played live on JACK (the only part of the command that links JACK).
Subcommand addPlayCommand(CLI::App& app, const CommonOptions& common);

// "vorlane: warning: …" on standard error.
void printWarning(const std::string& text);

}  // namespace vorlane::host::cli
