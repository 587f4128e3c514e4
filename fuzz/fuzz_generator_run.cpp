// The generator, one whole run in process (runGenerator) over a scratch folder: the input gives
// its settings file (QzTonecaster.ini), its data file and its two mix files.
//
// Input: one byte of flags (bits 0-1 what the data file is: 0 a file, 1 missing, 2 a folder,
// 3 a FIFO; bit 2 mix waveform 1 missing; bit 3 mix waveform 2 missing), then the settings
// file text and the data file as 16-bit length-prefixed pieces, then each mix file (2, then 1)
// as a 32-bit length (zeros after its data, up to 32 KiB) and a piece.
//
// Paths: the first four lines of the settings file are file names in the scratch folder,
// written "@name" ("@" stands for the folder); a line naming anything else (another folder, a
// name starting with ".") is not run, so a run never touches a file outside the folder; nor is
// one whose data file is another file of the folder than "data.qzw".
//
// Speed: the data file chooses the sizes, so the target keeps each run small by choosing what
// the data file allows: a quality of 1-3 becomes 0 (the lengths are then the block's own), at
// most 4 tables of at most 32 samples, a frequency limit of at most 2000 Hz and, for an LFO
// table, a lowest-frequency multiplier of at least 8. Every other value reaches the run as given.
// The runs share one working storage (RunStorage), zeroed for each as a fresh one would be, and
// the scratch folder lies in memory (fuzz_folder.h).
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings_block.h"
#include "common/settings_file.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_input.h"
#include "generator/fast_synthesis.h"
#include "generator/generator_run.h"

namespace {

namespace fs = std::filesystem;
namespace idx = vorlane::settings;

constexpr std::size_t kLongestMixFile = 32768;

const vorlane::fuzz::ScratchFolder& scratch() {
    static const vorlane::fuzz::ScratchFolder kFolder("generator");
    return kFolder;
}

// The first four lines with "@" at their start turned into the scratch folder.
std::string placePaths(std::string text, const std::string& folder) {
    std::size_t line_start = 0;
    for (int line = 0; line < 4 && line_start <= text.size(); ++line) {
        if (line_start < text.size() && text[line_start] == '@') text.replace(line_start, 1, folder + "/");
        const std::size_t end = text.find('\n', line_start);
        if (end == std::string::npos) break;
        line_start = end + 1;
    }
    return text;
}

bool insideFolder(const std::string& path, const std::string& folder) {
    if (path.empty()) return true;
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size() + 1, folder + "/") != 0) return false;
    const std::string name = path.substr(folder.size() + 1);
    return name.front() != '.' && name.find('/') == std::string::npos;
}

float readFloat(const std::vector<uint8_t>& data, int index) {
    float value = 0.0f;
    std::memcpy(&value, data.data() + 4 * index, sizeof value);
    return value;
}
void writeFloat(std::vector<uint8_t>& data, int index, float value) {
    std::memcpy(data.data() + 4 * index, &value, sizeof value);
}

// The speed bounds of the header comment; a float that is NaN passes every test untouched.
void keepRunSmall(std::vector<uint8_t>& data) {
    const auto cap_above = [&](int index, float most) {
        if (static_cast<std::size_t>(4 * index + 4) <= data.size() && readFloat(data, index) > most)
            writeFloat(data, index, most);
    };
    const auto raise_below = [&](int index, float least) {
        if (static_cast<std::size_t>(4 * index + 4) <= data.size() && readFloat(data, index) < least)
            writeFloat(data, index, least);
    };
    if (data.size() >= 4 * (idx::kQuality + 1)) {
        const float quality = readFloat(data, idx::kQuality);
        if (quality >= 1.0f && quality < 4.0f) writeFloat(data, idx::kQuality, 0.0f);
    }
    cap_above(idx::kTableCount, 4.0f);
    cap_above(idx::kTableLength, 32.0f);
    cap_above(idx::kLimitFreq, 2000.0f);
    if (data.size() >= 4 && std::trunc(readFloat(data, idx::kMode)) != 0.0f) raise_below(idx::kMaxN, 8.0f);
}

void clearFolder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

void makeDataFile(const fs::path& path, int kind, const std::vector<uint8_t>& data) {
    switch (kind) {
        case 0: vorlane::fuzz::writeFile(path, data.data(), data.size()); break;
        case 1: break;
        case 2: fs::create_directory(path); break;
        default: ::mkfifo(path.c_str(), 0600); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, std::size_t size) {
    static const vorlane::generator::FastSynthesizer kSynthesizer(1);
    static vorlane::generator::RunStorage
        storage;  // one for every run: allocating 4 MB a run costs more than most runs
    static std::FILE* const kConsole = std::fopen("/dev/null", "w");
    const fs::path& folder = scratch().path();
    vorlane::fuzz::InputReader reader(input, size);

    const uint8_t flags = reader.byte();
    const auto text_piece = reader.piece();
    const std::string text = placePaths(std::string(text_piece.begin(), text_piece.end()), folder.string());
    const vorlane::SettingsFilePaths paths = vorlane::parseSettingsFile(text);
    for (const std::string* path : {&paths.data, &paths.target, &paths.mix_wave2, &paths.mix_wave1})
        if (!insideFolder(*path, folder.string())) return -1;  // not run, and not kept
    // The sizes are kept small in the data file only: a settings file that takes another file
    // (a mix file, itself) for the data file would run whole wave sets, seconds each.
    if (!paths.data.empty() && paths.data != (folder / "data.qzw").string()) return -1;

    const auto data_piece = reader.piece();
    std::vector<uint8_t> data(data_piece.begin(), data_piece.end());
    keepRunSmall(data);

    clearFolder(folder);
    vorlane::fuzz::writeFile(folder / "QzTonecaster.ini", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    makeDataFile(folder / "data.qzw", flags & 3, data);
    for (const char* name : {"mix2.qzw", "mix1.qzw"}) {
        const std::size_t length = std::min<std::size_t>(reader.u32(), kLongestMixFile);
        const auto mix = reader.piece();
        const bool missing = name[3] == '2' ? (flags & 8) != 0 : (flags & 4) != 0;
        if (!missing) vorlane::fuzz::writeFile(folder / name, mix.data(), mix.size(), length);
    }

    const int status =
        vorlane::generator::runGenerator((folder / "QzTonecaster.exe").string(), kConsole, kSynthesizer, storage);
    if (status != 0 && status != 1) std::abort();  // the program's exit status is 0 or 1
    return 0;
}
