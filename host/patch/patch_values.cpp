/*
 * Turns one JSON value of a patch into the PinValue a pin of a given kind takes, or throws a
 * HostError that begins with the caller's `where` text. pinValueFromJson picks the text, bytes or
 * number form from the pin's kind, and the number form branches again by kind. Nothing is kept
 * between calls, and no pin is set here: buildPatch and its helpers pass the result on to the
 * host. Doubtful but usable values go to `warn` and are still returned. File names are resolved
 * against the patch's folder on the way.
 */
#include "host/patch/patch_values.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "host/pins/midi_message.h"
#include "host/pins/pin_defaults.h"
#include "host/pins/value_fit.h"
#include "host/text/enum_list_text.h"
#include "host/text/host_error.h"
#include "host/text/nearest_names.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

using nlohmann::json;

// Accepts optional spaces, a number, optional spaces and one V or v that ends the text: "5 V",
// "+5V" and " -2.5 v" pass, while a bare "5", "5 mV" and "5 V " give nullopt.
std::optional<double> parseVolts(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    if (begin < end && *begin == '+') ++begin;  // from_chars takes no plus sign
    double volts = 0.0;
    const auto [after, error] = std::from_chars(begin, end, volts);
    // from_chars also reads "inf" and "nan" without an error, so finiteness needs its own test.
    if (error != std::errc() || !std::isfinite(volts)) return std::nullopt;
    const char* unit = after;
    while (unit < end && *unit == ' ') ++unit;
    // The length test comes first, so the unit is read only when exactly one character is left.
    if (unit + 1 != end || (*unit != 'V' && *unit != 'v')) return std::nullopt;
    return volts;
}

std::filesystem::path patchPath(const std::filesystem::path& folder, const std::string& path) {
    // The system would see the name only up to the NUL byte: another file than the one named.
    if (path.find('\0') != std::string::npos)
        throw HostError("file name \"" + path + "\" holds a NUL byte, which no file name can hold");
    const std::filesystem::path given(path);
    // An absolute path ignores the folder. Normalizing works on the text alone, without looking at
    // the disk: "data/../out.wav" in folder "p" becomes "p/out.wav".
    return (given.is_absolute() ? given : folder / given).lexically_normal();
}

namespace {

PinValue number(double value) {
    PinValue result;
    result.number = value;
    return result;
}

PinValue audioValue(const json& value, const std::string& where, const std::function<void(const std::string&)>& warn) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // "5 V" becomes the sample value 0.5, one volt being 0.1.
        if (const auto volts = parseVolts(text)) return number(*volts * kSamplePerVolt);
        throw HostError(where + " takes a sample value (0.5) or volts (\"5 V\"), not \"" + text + "\"");
    }
    // nlohmann does not count a boolean as a number, so true and false must be handled before the
    // number test below.
    if (value.is_boolean()) return number(value.get<bool>() ? 1.0 : 0.0);
    if (!value.is_number()) throw HostError(where + " takes a sample value (0.5) or volts (\"5 V\")");
    const double sample = value.get<double>();
    if (!std::isfinite(sample)) throw HostError(where + " takes a finite number");
    // Exactly 1.0 or -1.0 stays quiet. A bare 5 is kept as sample value 5, and the warning says it
    // means 50 V and suggests "5 V". `warn` may be an empty function, hence the second test.
    if (std::fabs(sample) > 1.0 && warn)
        warn(where + ": " + readableNumber(sample) + " is a sample value (" + readableNumber(sample / kSamplePerVolt) +
             " V); for volts write \"" + readableNumber(sample) + " V\"");
    return number(sample);
}

PinValue enumValue(const json& value, const PinInfo& pin, const std::string& where) {
    const EnumList list = EnumList::parse(pin.extra);
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (const auto found = list.valueOf(name)) return number(*found);
        // Without entries no name can match, so the message asks for a number and gives the range
        // if the list is one.
        if (list.entries().empty())
            throw HostError(where + " takes a whole number" +
                            (list.isRange() ? " (" + list.describe() + ")" : std::string(" (enumeration)")) +
                            ", not \"" + name + "\"");
        throw HostError(where + ": \"" + name + "\" is not one of " + list.describe() + didYouMean(name, list.names()));
    }
    double whole = 0.0;
    if (value.is_boolean()) {
        whole = value.get<bool>() ? 1.0 : 0.0;
    } else {
        // NaN is refused here because it never equals itself; infinity equals its own floor and is
        // left to the range test below.
        if (!value.is_number() || value.get<double>() != std::floor(value.get<double>()))
            throw HostError(where + " takes a whole number (" + kindName(pin.kind) + ")");
        whole = value.get<double>();
    }
    // Must come before the cast to int, which is undefined for a double that int cannot hold.
    if (whole < std::numeric_limits<short>::min() || whole > std::numeric_limits<short>::max())
        throw HostError(where + ": " + readableNumber(whole) + " does not fit an enumeration (-32768..32767)");
    const int chosen = static_cast<int>(whole);
    if (!list.allows(chosen)) {
        if (list.isRange())
            throw HostError(where + ": " + std::to_string(chosen) + " is outside its " + list.describe());
        throw HostError(where + ": " + std::to_string(chosen) + " is not one of " + list.describe());
    }
    return number(whole);
}

PinValue integerValue(const json& value, const PinInfo& pin, const std::string& where) {
    if (value.is_boolean()) return number(value.get<bool>() ? 1.0 : 0.0);
    if (!value.is_number() || value.get<double>() != std::floor(value.get<double>()))
        throw HostError(where + " takes a whole number (" + kindName(pin.kind) + ")");
    // A double holds both 32-bit limits exactly, so 2147483647 passes and 2147483648 is refused.
    if (value.get<double>() < std::numeric_limits<int32_t>::min() ||
        value.get<double>() > std::numeric_limits<int32_t>::max())
        throw HostError(where + ": " + readableNumber(value.get<double>()) + " does not fit an integer pin");
    return number(value.get<double>());
}

PinValue floatValue(const json& value, const PinInfo& pin, const std::string& where) {
    if (value.is_boolean()) return number(value.get<bool>() ? 1.0 : 0.0);
    if (!value.is_number()) throw HostError(where + " takes a number (" + kindName(pin.kind) + ")");
    return number(value.get<double>());
}

// A pin that takes a number, by its kind: an audio pin samples or volts, an enumeration a whole
// number of its list or an entry's name, an integer pin a whole number, a float pin any number.
PinValue numberValue(const json& value, const PinInfo& pin, const std::string& where,
                     const std::function<void(const std::string&)>& warn) {
    if (pin.kind == PinKind::kAudio) return audioValue(value, where, warn);
    if (pin.kind == PinKind::kEnum) return enumValue(value, pin, where);
    if (pin.kind == PinKind::kInteger) return integerValue(value, pin, where);
    return floatValue(value, pin, where);
}

// A file-name pin takes a relative name from the patch's folder.
PinValue textValue(const json& value, const PinInfo& pin, const std::string& where,
                   const std::filesystem::path& folder) {
    if (!value.is_string()) throw HostError(where + " takes a text");
    PinValue result;
    result.text = value.get<std::string>();
    // An empty name stays empty; joined to the folder it would turn into the folder's own path.
    if (pin.isFileName() && !result.text.empty()) result.text = patchPath(folder, result.text).string();
    return result;
}

// A MIDI pin's list of bytes is one message.
PinValue bytesValue(const json& value, const PinInfo& pin, const std::string& where) {
    if (!value.is_array()) throw HostError(where + " takes a list of bytes");
    PinValue result;
    for (const json& byte : value) {
        // The type test runs first, so a text or 60.0 gets this message instead of nlohmann's type
        // exception. An unsigned number above the int64_t range wraps to a negative one and is
        // refused as well.
        if (!byte.is_number_integer() || byte.get<int64_t>() < 0 || byte.get<int64_t>() > 255)
            throw HostError(where + ": every byte must be a whole number 0..255");
        result.bytes.push_back(static_cast<uint8_t>(byte.get<int>()));
    }
    // Only a MIDI pin's bytes must form a message; for other byte pins the 0..255 test is enough.
    // An empty list reaches this check too.
    if (pin.kind == PinKind::kMidi) {
        if (const std::string problem = midiMessageProblem(result.bytes); !problem.empty())
            throw HostError(where + ": " + problem);
    }
    return result;
}

}  // namespace

PinValue pinValueFromJson(const json& value, const PinInfo& pin, const std::string& where,
                          const std::filesystem::path& folder, const std::function<void(const std::string&)>& warn) {
    switch (valueForm(pin.kind)) {
        case ValueForm::kText: return textValue(value, pin, where, folder);
        case ValueForm::kBytes: return bytesValue(value, pin, where);
        case ValueForm::kNumber: return numberValue(value, pin, where, warn);
    }
    // Each form above returns, so this line only serves a value outside the three enumerators.
    return {};
}

}  // namespace vorlane::host
