// The wave-file readers of the loader ("INIT QZ Oscillator 2"), the oscillator display
// ("OSC-GUI-DRAW") and the designer's preview ("TonecasterGUI-DRAW"), through the host with
// the real plug-ins: all three read the one wave file that the input is, each under the name
// its pins give (every name of the wave set for wave 0 of the sine family leads to it).
//
// Input: byte 0 the "Wave Quality" pins (1, 2, 3, 1, 2, 3, 0, 4 by its low three bits),
// byte 1 the "Mode" pins (bit 0; bits 1-2 both set: 2, a mode outside the list), byte 2 the
// designer's "Volt Disp" (byte / 16 - 2), a 32-bit file length (low 21 bits: zeros after the
// data up to that length), then the file's bytes.
//
// The loader's "Test1" must say 1.0 exactly when its quality is one of the list, the file holds
// the quality's tables and its header names that quality; 0.000001 otherwise.
//
// One host serves many inputs (making one allocates the modules' file images and shared blocks);
// it is made anew every kInputsPerHost inputs, so the panels' message logs stay small.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/float_to_int.h"
#include "common/quality.h"
#include "common/settings_block.h"
#include "common/wave_file.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/resident_plugins.h"
#include "host/api/host.h"

namespace {

namespace fs = std::filesystem;
using vorlane::host::Host;

constexpr int kInputsPerHost = 4096;
constexpr float kLoaded = 1.0f;
constexpr float kNotLoaded = 0.000001f;
constexpr int kQualities[8] = {1, 2, 3, 1, 2, 3, 0, 4};

const vorlane::fuzz::ScratchFolder& scratch() {
    static const vorlane::fuzz::ScratchFolder kFolder("wave");
    return kFolder;
}

fs::path wavePath() { return scratch().path() / "wave.qzw"; }

// The data file (its content is never read by these modules) and every wave-set name of
// sine wave 0 as a link to the one wave file.
void layOutDataFolder() {
    const fs::path& root = scratch().path();
    const uint8_t nothing[1024] = {};
    vorlane::fuzz::writeFile(root / "data.qzw", nothing, sizeof nothing);
    vorlane::fuzz::writeFile(wavePath(), nothing, 0);
    for (const char* family : {"osc", "lfo"})
        for (const char* quality : {"low", "med", "hi"}) {
            const fs::path folder = root / (std::string(family) + "-" + quality);
            fs::create_directories(folder);
            fs::create_symlink(wavePath(), folder / (std::string(family) + "-sine-0.qzw"));
        }
}

std::unique_ptr<Host> makeHost() {
    vorlane::host::HostOptions options;
    options.plugin_folder = VORLANE_PLUGIN_FOLDER;
    options.block_size = 2;
    auto host = std::make_unique<Host>(options);
    const std::string data_file = (scratch().path() / "data.qzw").string();
    host->add("loader", "INIT QZ Oscillator 2");
    host->add("display", "OSC-GUI-DRAW");
    host->add("designer", "TonecasterGUI-DRAW");
    host->set("loader.Datas Path", data_file);
    host->set("loader.Update Waveform", 1);  // every input event reloads all three slots
    host->set("display.Datas Path", data_file);
    host->set("display.Wave Nbr", 0);
    host->set("designer.Datas Path", data_file);
    host->set("designer.Wave Nbr off", 0);  // wave 0 in place of "Wave Nbr"
    host->set("designer.PC On", 0.0);       // refresh on "See & Listen" switched on
    host->start();
    host->run(2);
    return host;
}

float floatAt(std::span<const uint8_t> file, int index) {
    float value = 0.0f;  // zeros beyond the data
    if (file.size() >= static_cast<std::size_t>(4 * index + 4)) std::memcpy(&value, file.data() + 4 * index, 4);
    return value;
}

float expectedLoaderGain(int quality, std::span<const uint8_t> file, std::size_t file_length) {
    const auto sizes = vorlane::qualityFor(quality);
    if (!sizes || file_length < 4) return kNotLoaded;
    if (vorlane::truncateTo<int>(floatAt(file, vorlane::settings::kQuality)) != quality) return kNotLoaded;
    const std::size_t needed = 4 * (vorlane::kOscTablesStart + static_cast<std::size_t>(sizes->osc_length) *
                                                                   static_cast<std::size_t>(sizes->table_count));
    if (file_length < needed) return kNotLoaded;
    // Tables holding a NaN or an infinity are refused like another quality (the zeros the file
    // is padded with are numbers).
    for (std::size_t f = vorlane::kOscTablesStart; f < needed / 4 && 4 * (f + 1) <= file.size(); ++f)
        if (!std::isfinite(floatAt(file, static_cast<int>(f)))) return kNotLoaded;
    return kLoaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorlane::fuzz::keepPluginsLoaded(VORLANE_PLUGIN_FOLDER);
    layOutDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, std::size_t size) {
    static std::unique_ptr<Host> host;
    static int inputs = 0;
    if (inputs++ % kInputsPerHost == 0) {
        host.reset();
        host = makeHost();
    }
    vorlane::fuzz::InputReader reader(input, size);
    const int quality = kQualities[reader.byte() & 7];
    const uint8_t mode_bits = reader.byte();
    const int mode = (mode_bits & 6) == 6 ? 2 : mode_bits & 1;
    const double volt_disp = reader.byte() / 16.0 - 2.0;
    const std::size_t length = reader.u32() & 0x1FFFFF;
    const auto file = reader.rest();
    vorlane::fuzz::writeFile(wavePath(), file.data(), file.size(), length);

    const int64_t now = host->clock();
    for (const char* module : {"display", "designer"}) {
        const std::string name(module);
        host->at(now, name + ".Mode", mode);
        host->at(now, name + ".Wave Quality", quality);
        host->at(now, name + ".See & Listen", 0);
        host->at(now + 1, name + ".See & Listen", 1);
    }
    host->at(now, "designer.Volt Disp", volt_disp);
    host->at(now, "loader.Wave Quality", quality);
    host->run(2);

    const float gain = static_cast<float>(host->value("loader.Test1").number);
    const float expected = expectedLoaderGain(quality, file, std::max(length, file.size()));
    if (gain != expected) {
        std::fprintf(stderr, "loader Test1 %g, expected %g (quality %d, file of %zu bytes)\n",
                     static_cast<double>(gain), static_cast<double>(expected), quality, std::max(length, file.size()));
        std::abort();
    }
    return 0;
}
