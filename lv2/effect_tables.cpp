// The two effects of the bundle: which pin is which port, and each control's range and default.
// Pins not listed keep the module's own default (the voice reset "Voice", and the distortion's
// "Limiter" and "Boost out", which no routine reads).
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "host/pins/pin_defaults.h"
#include "host/text/enum_list_text.h"
#include "lv2/port_table.h"

namespace vorlane::lv2 {

namespace {

using enum PortRole;
using enum PortUnit;

// An enumeration pin as an integer port, starting at the entry of its list named `default_choice`.
constexpr PortRow choicePort(const char* pin, const char* default_choice) {
    return {pin, kChoice, kNone, 0.0f, 0.0f, 0.0f, default_choice};
}

// Cutoff is read in volts on 1 V per octave; Res and "SVF Poles" index tables over 0 … 1 only,
// so those ranges also keep every value a host sends inside the tables.
constexpr std::array kFilterPorts{
    PortRow{"In", kAudioIn},
    PortRow{"Out", kAudioOut},
    PortRow{"Cutoff", kSignal, kVolt, 0.0f, 10.5f, 5.0f},
    PortRow{"Res", kSignal, kCoefficient, 0.0f, 1.0f, 0.0f},
    choicePort("Mode", "LP12"),
    PortRow{"SVF Poles", kSignal, kCoefficient, 0.0f, 1.0f, 0.0f},
};

// Gain and Level default to unity (the module's own 0 would be silent), "Boost in" to 1 so
// that the input reaches the curve as it comes, and the distortion is switched on.
constexpr std::array kDistortionPorts{
    PortRow{"In", kAudioIn},
    PortRow{"Out", kAudioOut},
    PortRow{"Distortion", kSignal, kCoefficient, 0.0f, 1.0f, 1.0f},
    choicePort("Dist On", "on"),
    choicePort("over", "x1 A"),
    PortRow{"Boost in", kSignal, kCoefficient, 0.0f, 8.0f, 1.0f},
    PortRow{"Soft", kSignal, kCoefficient, 0.0f, 1.0f, 0.0f},
    PortRow{"Gain", kSignal, kCoefficient, 0.0f, 4.0f, 1.0f},
    PortRow{"Level", kSignal, kCoefficient, 0.0f, 1.0f, 1.0f},
};

constexpr std::array kModules{
    WrappedModule{"filter", "FilterPlugin", "QZ-LPF over Vorlane", "qz-lpf.so", kFilterPorts},
    WrappedModule{"distortion", "DistortionPlugin", "QZ-DIST5", "qz-dist5.so", kDistortionPorts},
};

}  // namespace

std::span<const WrappedModule> wrappedModules() { return kModules; }

const WrappedModule* findWrappedModule(const std::string& key) {
    for (const WrappedModule& module : kModules)
        if (key == module.key) return &module;
    return nullptr;
}

std::optional<ChoiceRange> choiceRange(const PortRow& row, const std::string& list_text) {
    const host::EnumList list = host::EnumList::parse(list_text);
    if (list.entries().empty() || row.default_choice == nullptr) return std::nullopt;
    const auto& entries = list.entries();
    const auto start = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return entry.name == row.default_choice; });
    if (start == entries.end()) return std::nullopt;
    const auto [low, high] = std::minmax_element(entries.begin(), entries.end(),
                                                 [](const auto& a, const auto& b) { return a.value < b.value; });
    return ChoiceRange{low->value, high->value, start->value};
}

double sampleValue(PortUnit unit, float port_value) {
    const auto value = static_cast<double>(port_value);
    return unit == PortUnit::kVolt ? value * host::kSamplePerVolt : value;
}

std::string portSymbol(const std::string& pin_name) {
    // A symbol may not start with a digit.
    const bool needs_letter = pin_name.empty() || std::isdigit(static_cast<unsigned char>(pin_name.front())) != 0;
    std::string symbol(needs_letter ? 1 : 0, 'p');
    for (const char c : pin_name) {
        const auto byte = static_cast<unsigned char>(c);
        symbol.push_back(std::isalnum(byte) != 0 ? static_cast<char>(std::tolower(byte)) : '_');
    }
    return symbol;
}

}  // namespace vorlane::lv2
