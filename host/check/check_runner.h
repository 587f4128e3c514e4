#pragma once
// Runs the checks of one plug-in in a child process, watched: a crash (a signal, a sanitizer's
// report) or a hang (no progress for a while) ends the child and becomes a finding that says
// where the check was.
#include <filesystem>
#include <string>
#include <vector>

#include "host/check/check_findings.h"
#include "host/check/check_plugin.h"

namespace vorlane::host::check {

struct IsolatedReport {
    std::string module;
    std::vector<Finding> findings;
};

// `options.data_root` is ignored: each child works in a folder of its own, removed afterwards.
IsolatedReport runIsolated(const std::filesystem::path& file, const CheckOptions& options, int hang_seconds);

}  // namespace vorlane::host::check
