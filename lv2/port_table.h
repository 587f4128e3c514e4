#pragma once
// What the bundle says about each plug-in it wraps: one small table per module naming which of
// its pins become which LV2 port, with the range, default and unit a host shows for a control.
// Port names, enumeration labels and the plug-in's name come from the module's own pin table
// (read through the host); the .ttl files and the wrapper both read these tables, so the bundle's
// description and what runs cannot drift apart.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::lv2 {

enum class PortRole {
    kAudioIn,   // an audio pin that carries the signal: an LV2 audio input
    kAudioOut,  // an LV2 audio output
    kSignal,    // an audio pin that carries control: an LV2 control port fed to the pin as a signal
    kChoice,    // an enumeration pin: an integer control port with the pin's list as scale points
};

// The unit a control port is shown in, and how its value becomes the pin's sample value.
enum class PortUnit {
    kNone,         // enumerations
    kVolt,         // volts; the pin gets a tenth of it (0.1 is 1 V)
    kCoefficient,  // a plain factor, passed as it is
    kHertz,        // a frequency; the pin gets its volts (5 V = 440 Hz, 1 V per octave)
    kDecibel,      // a level in dB; the pin gets its factor 10^(dB/20), and the port's minimum is
                   // the pin's minimum (silence where that is 0)
    kSecond,       // a time in seconds, passed as it is
    kOctave,       // octaves, which are volts on 1 V per octave: the pin gets a tenth of it
    kSemitone,     // semitones, passed as they are
};

struct PortRow {
    const char* pin;
    PortRole role;
    PortUnit unit = PortUnit::kNone;
    // Signal only, in the pin's own scale (volts for Hertz, factors for Decibel: the host sees
    // them in Hz and dB, see portRange); a Choice takes its bounds from the pin's list.
    float minimum = 0.0f;
    float maximum = 0.0f;
    float default_value = 0.0f;
    const char* default_choice = nullptr;  // Choice only: the name of the entry it starts at
    bool toggle = false;                   // Choice only: a two-entry off/on list shown as a switch
};

// A Signal port's range and default as the host sees them (in Hz for a Hertz row, in dB for a
// Decibel row, a factor of 0 as kSilenceDb).
struct PortRange {
    float minimum;
    float maximum;
    float default_value;
};
PortRange portRange(const PortRow& row);
inline constexpr float kSilenceDb = -80.0f;

// A Choice port's bounds (the lowest and highest value of the pin's list) and its default (the
// value of the row's default entry).
struct ChoiceRange {
    int minimum;
    int maximum;
    int default_value;
};
// From the pin's list (its extra text); nothing when the list is empty or names no entry the
// row's default (exact names).
std::optional<ChoiceRange> choiceRange(const PortRow& row, const std::string& list_text);

struct WrappedModule {
    const char* key;                 // the end of the plug-in's URI and of its .ttl file's name
    const char* name;                // the plug-in's name as hosts list it
    const char* lv2_class;           // the plug-in's class in the LV2 core vocabulary ("FilterPlugin")
    const char* module;              // the module name inside the plug-in file
    const char* file;                // the plug-in file, copied into the bundle's module folder
    std::span<const PortRow> ports;  // in LV2 port index order, audio rows once for all channels
    int channels = 1;                // 2: one instance of the module per channel, the controls shared
};

// Every effect of the bundle.
std::span<const WrappedModule> wrappedModules();
// The effect with that key, or null.
const WrappedModule* findWrappedModule(const std::string& key);

// One LV2 port of an effect: its row, and for an audio port the channel it carries. A stereo
// effect has each audio row twice in a row (left, then right); controls come once.
struct EffectPort {
    const PortRow* row;
    int channel;
};
std::vector<EffectPort> effectPorts(const WrappedModule& module);
// The port's symbol and name: the pin's, with "_left"/"_right" (" Left"/" Right") on the audio
// ports of a stereo effect.
std::string effectPortSymbol(const WrappedModule& module, const EffectPort& port);
std::string effectPortName(const WrappedModule& module, const EffectPort& port, const std::string& pin_name);

// Names shared by the .ttl files, the wrapper and the tests.
inline constexpr const char* kUriBase = "urn:vorlane:lv2:";
inline constexpr const char* kModuleFolder = "modules";  // inside the bundle
inline constexpr const char* kBinary = "vorlane_lv2.so";

// The pin's sample value for a control port's value, in double precision as a patch's "5 V" is.
// A frequency becomes volts, 5 + log2(f / 440), before the tenth is taken.
double sampleValue(PortUnit unit, float port_value);
// Volts for a frequency and back, in double precision: 440 Hz is exactly 5 V.
double voltsOfHertz(double hertz);
double hertzOfVolts(double volts);
// A factor for a level in dB and back, in double precision: 0 dB is exactly 1.
double factorOfDecibels(double decibels);
double decibelsOfFactor(double factor);
// The value in the pin's own scale before the tenth of volts is taken: volts for V and Hz, a
// factor for dB, the value itself otherwise.
double moduleValue(PortUnit unit, float port_value);

// An LV2 symbol from a pin name: lower case, anything but letters and digits as '_'.
std::string portSymbol(const std::string& pin_name);

}  // namespace vorlane::lv2
