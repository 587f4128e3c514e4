#pragma once
// The checks `vorlane check` runs on one plug-in file: its description, its life (loads, sample
// rates, block sizes, events at every position), seeded random input, finite output, the audio
// thread, determinism and sleep. Everything runs through the host library; the caller runs this
// in a process of its own (check_runner.h), so that a crash or a hang is a finding too.
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/check/check_findings.h"

namespace vorlane::host::check {

inline constexpr int kLowestLevel = 1;
inline constexpr int kHighestLevel = 5;

struct CheckOptions {
    int level = 2;
    uint64_t seed = 0;
    std::filesystem::path data_root;  // where modules resolve (and write) their files
};

struct PluginReport {
    std::string module;  // empty when the file did not load
    Findings findings;
};

PluginReport checkPlugin(const std::filesystem::path& file, const CheckOptions& options);

}  // namespace vorlane::host::check
