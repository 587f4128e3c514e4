// The MIDI-file reader: the input is a Standard MIDI File, played by the host's "midi-file"
// built-in into a voice for a short while at a low rate, so that late events are read but the
// run stays short. The file is read when processing starts; a HostError is the reader's way of
// refusing, anything else escaping, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_folder.h"
#include "host/api/host.h"
#include "host/text/host_error.h"

namespace {

const vorlane::fuzz::ScratchFolder& scratch() {
    static const vorlane::fuzz::ScratchFolder kFolder("midi");
    return kFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto file = scratch().path() / "song.mid";
    vorlane::fuzz::writeFile(file, data, size);
    vorlane::host::HostOptions options;
    options.plugin_folder = VORLANE_PLUGIN_FOLDER;
    options.sample_rate = 1000.0;
    options.block_size = 64;
    try {
        vorlane::host::Host host(options);
        host.add("mf", "midi-file");
        host.set("mf.File", file.string());
        host.add("v", "midi-voice");
        host.connect("mf.Out", "v.MIDI In");
        host.run(256);
    } catch (const vorlane::host::HostError&) {
        // refused, with a message saying why
    }
    return 0;
}
