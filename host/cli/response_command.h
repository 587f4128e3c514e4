#pragma once
// The `response` subcommand of `vorlane`: a module's magnitude response measured with sine
// tones through the host, written as CSV and as a plot.
#include "host/cli/commands.h"

namespace vorlane::host::cli {

Subcommand addResponseCommand(CLI::App& app, const CommonOptions& common);

}  // namespace vorlane::host::cli
