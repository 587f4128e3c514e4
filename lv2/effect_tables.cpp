// The two effects of the bundle: which pin is which port, and each control's range and default.
// Pins not listed keep the module's own default (the voice reset "Voice", and the distortion's
// "Limiter" and "Boost out", which no routine reads).
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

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
// An off/on enumeration pin as a switch.
constexpr PortRow togglePort(const char* pin, const char* default_choice) {
    return {pin, kChoice, kNone, 0.0f, 0.0f, 0.0f, default_choice, true};
}

// Cutoff is read in volts on 1 V per octave and shown in Hz: 0 … 10.5 V is 13.75 Hz … 19.9 kHz,
// 5 V is 440 Hz. Res and "SVF Poles" index tables over 0 … 1 only, so those ranges also keep
// every value a host sends inside the tables.
constexpr std::array kFilterPorts{
    PortRow{"In", kAudioIn},
    PortRow{"Out", kAudioOut},
    PortRow{"Cutoff", kSignal, kHertz, 0.0f, 10.5f, 5.0f},
    PortRow{"Res", kSignal, kCoefficient, 0.0f, 1.0f, 0.0f},
    choicePort("Mode", "LP12"),
    PortRow{"SVF Poles", kSignal, kCoefficient, 0.0f, 1.0f, 0.0f},
};

// Gain and Level, the output's two factors, are levels in dB (-80 dB is silence, the module's
// 0); they default to unity (the module's own 0 would be silent), "Boost in" to 1 so
// that the input reaches the curve as it comes, and the distortion is switched on.
constexpr std::array kDistortionPorts{
    PortRow{"In", kAudioIn},
    PortRow{"Out", kAudioOut},
    PortRow{"Distortion", kSignal, kCoefficient, 0.0f, 1.0f, 1.0f},
    togglePort("Dist On", "on"),
    choicePort("over", "x1 A"),
    PortRow{"Boost in", kSignal, kCoefficient, 0.0f, 8.0f, 1.0f},
    PortRow{"Soft", kSignal, kCoefficient, 0.0f, 1.0f, 0.0f},
    PortRow{"Gain", kSignal, kDecibel, 0.0f, 4.0f, 1.0f},
    PortRow{"Level", kSignal, kDecibel, 0.0f, 1.0f, 1.0f},
};

// Each effect in mono and in stereo (one module per channel, one set of controls).
constexpr std::array kModules{
    WrappedModule{"filter", "Vorlane Filter (QZ-LPF)", "FilterPlugin", "QZ-LPF over Vorlane", "qz-lpf.so",
                  kFilterPorts},
    WrappedModule{"distortion", "Vorlane Distortion (QZ-DIST5)", "DistortionPlugin", "QZ-DIST5", "qz-dist5.so",
                  kDistortionPorts},
    WrappedModule{"filter-stereo", "Vorlane Filter Stereo (QZ-LPF)", "FilterPlugin", "QZ-LPF over Vorlane", "qz-lpf.so",
                  kFilterPorts, 2},
    WrappedModule{"distortion-stereo", "Vorlane Distortion Stereo (QZ-DIST5)", "DistortionPlugin", "QZ-DIST5",
                  "qz-dist5.so", kDistortionPorts, 2},
};

bool isAudio(const PortRow& row) { return row.role == kAudioIn || row.role == kAudioOut; }

}  // namespace

std::vector<EffectPort> effectPorts(const WrappedModule& module) {
    std::vector<EffectPort> ports;
    for (const PortRow& row : module.ports)
        for (int channel = 0; channel < (isAudio(row) ? module.channels : 1); ++channel)
            ports.push_back({&row, channel});
    return ports;
}

std::string effectPortSymbol(const WrappedModule& module, const EffectPort& port) {
    const std::string symbol = portSymbol(port.row->pin);
    if (module.channels == 1 || !isAudio(*port.row)) return symbol;
    return symbol + (port.channel == 0 ? "_left" : "_right");
}

std::string effectPortName(const WrappedModule& module, const EffectPort& port, const std::string& pin_name) {
    if (module.channels == 1 || !isAudio(*port.row)) return pin_name;
    return pin_name + (port.channel == 0 ? " Left" : " Right");
}

// The ends in Hz or dB are rounded outwards to floats, so that the port's ends reach the ends of
// the pin's range (where the value is held).
PortRange portRange(const PortRow& row) {
    if (row.unit != kHertz && row.unit != kDecibel) return {row.minimum, row.maximum, row.default_value};
    const auto shown = [&row](float value) {
        if (row.unit == kHertz) return hertzOfVolts(static_cast<double>(value));
        return value > 0.0f ? decibelsOfFactor(static_cast<double>(value)) : static_cast<double>(kSilenceDb);
    };
    const float up = std::numeric_limits<float>::infinity();
    auto low = static_cast<float>(shown(row.minimum));
    if (static_cast<double>(low) > shown(row.minimum)) low = std::nextafter(low, -up);
    auto high = static_cast<float>(shown(row.maximum));
    if (static_cast<double>(high) < shown(row.maximum)) high = std::nextafter(high, up);
    return {low, high, static_cast<float>(shown(row.default_value))};
}

double voltsOfHertz(double hertz) { return 5.0 + std::log2(hertz / 440.0); }
double hertzOfVolts(double volts) { return 440.0 * std::exp2(volts - 5.0); }
double factorOfDecibels(double decibels) { return std::pow(10.0, decibels / 20.0); }
double decibelsOfFactor(double factor) { return 20.0 * std::log10(factor); }

double moduleValue(PortUnit unit, float port_value) {
    const auto value = static_cast<double>(port_value);
    switch (unit) {
        case kHertz: return voltsOfHertz(value);
        case kDecibel: return factorOfDecibels(value);
        case kNone:
        case kVolt:
        case kCoefficient:
        case kSecond:
        case kOctave:
        case kSemitone: return value;
    }
    return value;
}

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
    const double value = moduleValue(unit, port_value);
    return unit == kVolt || unit == kHertz || unit == kOctave ? value * host::kSamplePerVolt : value;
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
