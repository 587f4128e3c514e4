#pragma once
// The `response` subcommand of `vorlane`: registered with one call, it runs from its own callback.
#include <CLI/CLI.hpp>

#include <string>

namespace vorlane::host {

// Adds `vorlane response` to `app`; `plugin_folder` is read when the subcommand runs.
CLI::App* addResponseCommand(CLI::App& app, const std::string& plugin_folder);

}  // namespace vorlane::host
