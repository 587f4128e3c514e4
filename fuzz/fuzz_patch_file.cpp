// The patch reader: the input is a patch file (JSON). What reads as a patch is built into a host
// with the real plug-ins, as `vorlane validate` does: instances by module name, pin values
// converted for each pin, wires, events and the outputs planned against the host; nothing runs
// and no output file is reserved. A HostError is the reader's way of refusing; anything else
// escaping, a crash or a sanitizer report is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_folder.h"
#include "fuzz/resident_plugins.h"
#include "host/api/host.h"
#include "host/patch/patch.h"
#include "host/patch/patch_build.h"
#include "host/render/output_plan.h"

namespace {

using namespace vorlane::host;

// The host's bound on the block size is the patch reader's business; a larger block here would
// only spend the fuzzer's memory on audio buffers.
constexpr int kLargestBlock = 8192;

const vorlane::fuzz::ScratchFolder& scratch() {
    static const vorlane::fuzz::ScratchFolder kFolder("patch");
    return kFolder;
}

void build(const Patch& patch) {
    HostOptions options;
    options.plugin_folder = VORLANE_PLUGIN_FOLDER;
    options.sample_rate = patch.sample_rate;
    options.block_size = std::min(patch.block_size, kLargestBlock);
    options.data_root = patch.data_root;
    Host host(options);
    buildPatch(patch, host);
    planOutputs(patch, host, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorlane::fuzz::keepPluginsLoaded(VORLANE_PLUGIN_FOLDER);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto file = scratch().path() / "patch.json";
    vorlane::fuzz::writeFile(file, data, size);
    try {
        build(readPatch(file));
    } catch (const HostError&) {
        // refused, with a message naming the culprit
    }
    return 0;
}
