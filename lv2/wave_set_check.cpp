#include "lv2/wave_set_check.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/float_file.h"
#include "common/float_to_int.h"
#include "common/quality.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "host/text/host_error.h"

namespace vorlane::lv2 {

namespace {

constexpr std::array<const char*, 2> kLoaders{"INIT QZ Oscillator 2 ns", "INIT QZ Oscillator 2"};
// The loader's slots: the waveform pin and the number pin of each.
constexpr std::array<std::pair<const char*, const char*>, 3> kSlots{
    {{"Waveform 1", "Wave Number 1"}, {"Waveform 2", "Wave Number 2"}, {"Sub", "Sub Number"}}};
// The data file's name the loader cuts from "Datas Path" (a separator and "data.qzw").
constexpr std::size_t kDataNameLength = 9;

int pinNumber(const host::Instance& loader, const char* name) {
    const host::PinInfo* pin = loader.info().findPin(name);
    if (pin == nullptr) throw host::HostError(std::string("the wave loader has no pin \"") + name + "\"");
    return truncateTo<int>(loader.pin(pin->index).value.number);
}

// One slot's wave file: present, long enough for the tables the loader copies, of the quality
// the loader asks for (header float 3, counted from 0), and with only finite numbers in its tables.
void checkWaveFile(const std::string& file, int quality_level, const Quality& quality) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw host::HostError("wave file \"" + file + "\" is missing");
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    const auto needed = static_cast<std::uintmax_t>(kOscTablesStart + quality.osc_length * quality.table_count) * 4;
    if (error || bytes < needed)
        throw host::HostError("wave file \"" + file + "\" is cut short: " + std::to_string(error ? 0 : bytes) +
                              " bytes where the loader reads " + std::to_string(needed));
    std::array<char, 16> header{};
    in.read(header.data(), header.size());
    float level = 0.0f;
    std::memcpy(&level, header.data() + 12, sizeof level);
    if (!in || truncateTo<int>(level) != quality_level)
        throw host::HostError("wave file \"" + file + "\" is not of quality " + std::to_string(quality_level) +
                              ", the quality its loader asks for");
    RegularFile tables(file);
    const long floats = kOscTablesStart + static_cast<long>(quality.osc_length) * quality.table_count;
    const long bad = firstNonFinite(tables, kOscTablesStart, floats);
    if (bad >= 0)
        throw host::HostError("wave file \"" + file + "\" holds a NaN or an infinity in its tables (float " +
                              std::to_string(bad) + "): a damaged file, which its loader does not load");
}

void checkLoader(const host::Instance& loader) {
    const host::PinInfo* path_pin = loader.info().findPin("Datas Path");
    if (path_pin == nullptr || loader.pin(path_pin->index).connected) return;
    const std::string data = loader.pin(path_pin->index).value.text;
    if (data.size() < kDataNameLength || !std::filesystem::is_regular_file(data))
        throw host::HostError("\"Datas Path\" names no data file: \"" + data + "\"");
    const int level = pinNumber(loader, "Wave Quality");
    const std::optional<Quality> quality = qualityFor(level);
    if (!quality) throw host::HostError("\"Wave Quality\" " + std::to_string(level) + " is not a quality");
    const std::string folder = data.substr(0, data.size() - kDataNameLength);
    for (const auto& [waveform, number] : kSlots) {
        std::array<char, 64> name{};
        if (!formatWaveName(name.data(), name.size(), 0, level, pinNumber(loader, waveform),
                            static_cast<unsigned short>(pinNumber(loader, number))))
            throw host::HostError(std::string("\"") + waveform + "\" names no waveform");
        checkWaveFile(folder + name.data(), level, *quality);
    }
}

}  // namespace

void checkWaveSets(host::Host& host) {
    for (const auto& instance : host.engine().instances()) {
        const std::string& module = instance->info().name;
        if (std::find(kLoaders.begin(), kLoaders.end(), module) == kLoaders.end()) continue;
        try {
            checkLoader(*instance);
        } catch (const host::HostError& problem) {
            throw host::HostError("wave loader \"" + instance->name() + "\": " + problem.what());
        }
    }
}

}  // namespace vorlane::lv2
