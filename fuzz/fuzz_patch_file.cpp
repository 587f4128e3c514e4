// The patch reader: the input is a patch file (JSON), read from memory as the file reader reads
// its stream. What reads as a patch is built into a host with the real plug-ins, as `vorlane
// validate` does: instances by module name, a voice section and its copies, pin values
// converted for each pin, wires, events and the outputs planned against the host; nothing runs
// and no output file is reserved. A HostError is the reader's way of refusing; anything else
// escaping, a crash or a sanitizer report is a fault.
//
// Speed: the hosts share one plug-in folder, so each plug-in file is loaded and described once
// per process (by the first input that names a plug-in) rather than once per input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "fuzz/resident_plugins.h"
#include "host/api/host.h"
#include "host/patch/patch.h"
#include "host/patch/patch_build.h"
#include "host/patch/patch_json.h"
#include "host/render/output_plan.h"

namespace {

using namespace vorlane::host;

// The host's bound on the block size is the patch reader's business; a larger block here would
// only spend the fuzzer's memory on audio buffers.
constexpr int kLargestBlock = 8192;

// Relative names in a patch start at its folder: an empty one, so that they name nothing.
const vorlane::fuzz::ScratchFolder& scratch() {
    static const vorlane::fuzz::ScratchFolder kFolder("patch");
    return kFolder;
}

const std::shared_ptr<PluginFolder>& plugins() {
    static const auto kPlugins = std::make_shared<PluginFolder>(VORLANE_PLUGIN_FOLDER);
    return kPlugins;
}

void build(const Patch& patch) {
    HostOptions options;
    options.plugins = plugins();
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
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        build(parsePatch(readPatchJson(stream), scratch().path()));
    } catch (const HostError&) {
        // refused, with a message naming the culprit
    }
    return 0;
}
