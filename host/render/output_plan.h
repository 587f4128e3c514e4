#pragma once
// A patch's outputs checked against the host the patch was built into, in one pass and in the
// patch's order: a WAV records audio pins and can hold the whole duration, a log keeps output
// pins that are not audio, a PNG draws an instance that has a panel. Each output's temporary file
// is reserved right after its check, so that a missing folder or a name the system refuses stops
// the render before anything runs.
#include <filesystem>
#include <vector>

#include "host/api/host.h"
#include "host/outputs/output_files.h"
#include "host/patch/patch.h"

namespace vorlane::host {

struct PlannedOutput {
    const PatchOutput* output = nullptr;
    std::vector<PinRef> pins;         // a WAV's channels, a log's pins, in the patch's order
    std::filesystem::path temporary;  // what the writer writes; empty when nothing was reserved
};

// Throws HostError naming the output at fault. With `files` null nothing is reserved: the
// outputs are only checked.
std::vector<PlannedOutput> planOutputs(const Patch& patch, Host& host, PendingFiles* files);

}  // namespace vorlane::host
