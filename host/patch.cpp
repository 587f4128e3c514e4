/*
 * Reads a JSON patch into a Patch and sets up a Host from it. readPatch() loads the file and
 * passes the document and its folder to parsePatch(), which checks the structure, ranges and times
 * and stops at the first problem with a HostError. Pin values stay raw JSON at that stage, because
 * their meaning depends on the kind of pin. buildPatch() then adds the instances, connects them,
 * and converts the values with pinValueFromJson() once the pins can be looked up.
 */
#include "host/patch.h"

#include <cmath>
#include <fstream>
#include <set>

#include "host/builtin_sources.h"

namespace vorlane::host {

using nlohmann::json;

namespace {

// Works on the text of the path alone, without touching the disk. "../a.wav" under "/p/q" becomes
// "/p/a.wav"; an absolute path keeps its place and is just normalised.
std::filesystem::path under(const std::filesystem::path& folder, const std::string& path) {
    const std::filesystem::path given(path);
    return (given.is_absolute() ? given : folder / given).lexically_normal();
}

// Refuses the first key outside the list, so that a misspelt optional key is reported instead of
// being silently ignored.
void onlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* allowed : keys) known = known || key == allowed;
        if (!known) throw HostError(where + ": unknown key \"" + key + "\"");
    }
}

// Returns a reference into `object`, valid only as long as that lives. A key whose value is null
// counts as present and is left to the type check that follows.
const json& need(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw HostError(where + ": \"" + key + "\" is missing");
    return object.at(key);
}

// Accepts whole numbers and fractions; a boolean or a quoted "5" is refused.
double number(const json& value, const std::string& where) {
    if (!value.is_number()) throw HostError(where + " must be a number");
    return value.get<double>();
}

std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) throw HostError(where + " must be a text");
    return value.get<std::string>();
}

// A value written 2.0 is refused, because JSON parsing stores it as a floating-point number. The
// upper bound of 2^24 = 16777216, tested in 64 bits, keeps the narrowing to int from losing
// anything.
int positiveInt(const json& value, const std::string& where) {
    if (!value.is_number_integer() || value.get<int64_t>() <= 0 || value.get<int64_t>() > (1 << 24))
        throw HostError(where + " must be a whole number above 0");
    return value.get<int>();
}

}  // namespace

int64_t Patch::durationSamples() const { return sampleAt(duration); }
// Rounds to the nearest sample, halves away from zero: 0.1 s at 44100 Hz is sample 4410, and
// 0.00001 s at 48000 Hz is 0.48, so sample 0.
int64_t Patch::sampleAt(double seconds) const { return std::llround(seconds * sample_rate); }

// `folder` is the base for relative paths. The duration has to be read before the events and
// outputs, since their times are checked against it. Whether the named modules and pins exist is
// not decided here but when buildPatch() asks the host for them.
Patch parsePatch(const json& document, const std::filesystem::path& folder) {
    if (!document.is_object()) throw HostError("the patch must be a JSON object");
    onlyKeys(document, "patch",
             {"sample_rate", "block_size", "duration", "data_root", "modules", "connections", "events", "outputs",
              "comment"});
    Patch patch;
    patch.folder = folder;
    if (document.contains("sample_rate")) {
        patch.sample_rate = number(document["sample_rate"], "\"sample_rate\"");
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // Both ends are allowed.
        if (!(patch.sample_rate >= 1000.0 && patch.sample_rate <= 768000.0))
            throw HostError("\"sample_rate\" must lie between 1000 and 768000");
    }
    if (document.contains("block_size")) patch.block_size = positiveInt(document["block_size"], "\"block_size\"");
    patch.duration = number(need(document, "duration", "patch"), "\"duration\"");
    // Infinity passes the first test, hence the second.
    if (!(patch.duration > 0.0) || !std::isfinite(patch.duration))
        throw HostError("\"duration\" must be above 0 seconds");
    // A relative data root starts from the patch's folder, which is also the default.
    patch.data_root =
        document.contains("data_root") ? under(folder, text(document["data_root"], "\"data_root\"")) : folder;

    // The list must be there but may be empty.
    const json& modules = need(document, "modules", "patch");
    if (!modules.is_array()) throw HostError("\"modules\" must be a list");
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const std::string where = "modules[" + std::to_string(i) + "]";
        const json& entry = modules[i];
        if (!entry.is_object()) throw HostError(where + " must be an object");
        onlyKeys(entry, where, {"name", "module", "pins", "comment"});
        PatchModule module;
        module.name = text(need(entry, "name", where), where + ".name");
        module.module = text(need(entry, "module", where), where + ".module");
        if (entry.contains("pins")) {
            if (!entry["pins"].is_object()) throw HostError(where + ".pins must be an object of pin name: value");
            // Kept as JSON: the same number may be meant for an integer or a float pin, and the
            // kind is not known before the instance exists.
            module.pins = entry["pins"];
        }
        patch.modules.push_back(std::move(module));
    }

    if (document.contains("connections")) {
        const json& wires = document["connections"];
        if (!wires.is_array()) throw HostError("\"connections\" must be a list");
        for (std::size_t i = 0; i < wires.size(); ++i) {
            const std::string where = "connections[" + std::to_string(i) + "]";
            // The size is tested before the elements, because indexing a const JSON array past its
            // end is undefined.
            if (!wires[i].is_array() || wires[i].size() != 2 || !wires[i][0].is_string() || !wires[i][1].is_string())
                throw HostError(where + " must be [\"instance.output\", \"instance.input\"]");
            patch.connections.emplace_back(wires[i][0].get<std::string>(), wires[i][1].get<std::string>());
        }
    }

    if (document.contains("events")) {
        const json& events = document["events"];
        if (!events.is_array()) throw HostError("\"events\" must be a list");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string where = "events[" + std::to_string(i) + "]";
            if (!events[i].is_object()) throw HostError(where + " must be an object");
            onlyKeys(events[i], where, {"time", "pin", "value", "comment"});
            PatchEvent event;
            event.time = number(need(events[i], "time", where), where + ".time");
            event.pin = text(need(events[i], "pin", where), where + ".pin");
            // Converted later, like the pin values of a module.
            event.value = need(events[i], "value", where);
            // Both ends are allowed: with a duration of 2 s, events at 0 and 2 pass and one at 2.1
            // fails.
            if (!(event.time >= 0.0) || event.time > patch.duration)
                throw HostError(where + ".time must lie between 0 and the duration (" + std::to_string(patch.duration) +
                                " s)");
            patch.events.push_back(std::move(event));
        }
    }

    if (document.contains("outputs")) {
        const json& outputs = document["outputs"];
        if (!outputs.is_object()) throw HostError("\"outputs\" must be an object");
        onlyKeys(outputs, "outputs", {"wav", "png"});
        if (outputs.contains("wav")) {
            if (!outputs["wav"].is_array()) throw HostError("outputs.wav must be a list");
            for (std::size_t i = 0; i < outputs["wav"].size(); ++i) {
                const std::string where = "outputs.wav[" + std::to_string(i) + "]";
                const json& entry = outputs["wav"][i];
                if (!entry.is_object()) throw HostError(where + " must be an object");
                onlyKeys(entry, where, {"file", "pins"});
                WavOutput wav;
                // Made independent of the patch's folder here, so users of the output need not
                // know that folder.
                wav.file = under(folder, text(need(entry, "file", where), where + ".file"));
                const json& pins = need(entry, "pins", where);
                if (!pins.is_array() || pins.empty())
                    throw HostError(where + ".pins must be a non-empty list of output pins");
                // Pins keep the order of the list.
                for (const json& pin : pins) wav.pins.push_back(text(pin, where + ".pins[]"));
                patch.wav_outputs.push_back(std::move(wav));
            }
        }
        if (outputs.contains("png")) {
            if (!outputs["png"].is_array()) throw HostError("outputs.png must be a list");
            for (std::size_t i = 0; i < outputs["png"].size(); ++i) {
                const std::string where = "outputs.png[" + std::to_string(i) + "]";
                const json& entry = outputs["png"][i];
                if (!entry.is_object()) throw HostError(where + " must be an object");
                onlyKeys(entry, where, {"file", "instance", "time", "width", "height"});
                PngOutput png;
                png.file = under(folder, text(need(entry, "file", where), where + ".file"));
                png.instance = text(need(entry, "instance", where), where + ".instance");
                png.time = number(need(entry, "time", where), where + ".time");
                png.width = positiveInt(need(entry, "width", where), where + ".width");
                png.height = positiveInt(need(entry, "height", where), where + ".height");
                // positiveInt() alone would let through up to 16777216; an image side may be 4096
                // at most.
                if (png.width > 4096 || png.height > 4096)
                    throw HostError(where + ": width and height must be at most 4096");
                // The duration itself is a valid time, as it is for events.
                if (!(png.time >= 0.0) || png.time > patch.duration)
                    throw HostError(where + ".time must lie between 0 and the duration");
                patch.png_outputs.push_back(std::move(png));
            }
        }
    }
    return patch;
}

// Opening, parsing and checking fail with separate messages, each naming the file.
Patch readPatch(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) throw HostError("cannot read patch \"" + file.string() + "\"");
    json document;
    try {
        // The library's own exception is turned into a HostError, so callers have one type to
        // catch for a bad patch.
        stream >> document;
    } catch (const json::exception& problem) {
        throw HostError("patch \"" + file.string() + "\" is not valid JSON: " + problem.what());
    }
    // Made absolute first: the parent of a bare "song.json" would otherwise be empty, and relative
    // paths in the patch would follow the working directory.
    std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    try {
        return parsePatch(document, folder);
    } catch (const HostError& problem) {
        // parsePatch() knows only the place inside the document, such as "modules[2].name", so the
        // file is added here.
        throw HostError("patch \"" + file.string() + "\": " + problem.what());
    }
}

// Fills the one member that fits the kind of pin (text, bytes or number) and leaves the others as
// constructed. `where` opens the error messages and `folder` is the base for file names.
PinValue pinValueFromJson(const json& value, const PinInfo& pin, const std::string& where,
                          const std::filesystem::path& folder) {
    PinValue result;
    switch (pin.kind) {
        case PinKind::Text:
            if (!value.is_string()) throw HostError(where + " takes a text");
            result.text = value.get<std::string>();
            // An empty name stays empty; joined with the folder it would turn into the folder's
            // own path.
            if (pin.isFileName() && !result.text.empty()) result.text = under(folder, result.text).string();
            return result;
        case PinKind::Midi:
        case PinKind::Blob:
            if (!value.is_array()) throw HostError(where + " takes a list of bytes");
            for (const json& byte : value) {
                // The range is tested in 64 bits before the cast, so 256 is refused rather than
                // wrapped to 0.
                if (!byte.is_number_integer() || byte.get<int64_t>() < 0 || byte.get<int64_t>() > 255)
                    throw HostError(where + ": every byte must be a whole number 0..255");
                result.bytes.push_back(static_cast<uint8_t>(byte.get<int>()));
            }
            // An empty list is fine for a blob but not for MIDI.
            if (pin.kind == PinKind::Midi && result.bytes.empty())
                throw HostError(where + ": a MIDI message needs bytes");
            return result;
        case PinKind::Enum:
        case PinKind::Integer:
            // Lets a patch write true or false for a switch: they become 1 and 0.
            if (value.is_boolean()) {
                result.number = value.get<bool>() ? 1.0 : 0.0;
                return result;
            }
            // Compares the value with its floor, so 3 and 3.0 pass while 3.5 (floor 3) fails.
            if (!value.is_number() || value.get<double>() != std::floor(value.get<double>()))
                throw HostError(where + " takes a whole number (" + kindName(pin.kind) + ")");
            result.number = value.get<double>();
            return result;
        // The remaining kinds take fractions as well.
        default:
            if (value.is_boolean()) {
                result.number = value.get<bool>() ? 1.0 : 0.0;
                return result;
            }
            if (!value.is_number()) throw HostError(where + " takes a number (" + kindName(pin.kind) + ")");
            result.number = value.get<double>();
            return result;
    }
}

// Works in passes: first the instances, then the connections, then the pin values, then the
// events. A connection may therefore name a module that stands later in the list. A HostError can
// leave the host partly built.
void buildPatch(const Patch& patch, Host& host) {
    for (const PatchModule& module : patch.modules) {
        Instance& instance = host.add(module.name, module.module);
        // contains() comes first because reading a missing key of a const JSON object is
        // undefined. A Shape that is not a string is passed over here and left to the conversion
        // below.
        if (module.module == "signal" && module.pins.contains("Shape") && module.pins["Shape"].is_string() &&
            !isSignalShape(module.pins["Shape"].get<std::string>()))
            throw HostError("instance \"" + module.name + "\": unknown Shape \"" +
                            module.pins["Shape"].get<std::string>() + "\" (sine, saw, square, noise or constant)");
        // Here only the presence of the pin is tested; whether the file exists is tested once its
        // value has been converted.
        if (module.module == "wav-in" && !module.pins.contains("File"))
            throw HostError("instance \"" + module.name + "\" (wav-in) needs its pin \"File\"");
        (void)instance;
    }
    for (const auto& [from, to] : patch.connections) host.connect(from, to);
    for (const PatchModule& module : patch.modules) {
        for (const auto& [pin_name, value] : module.pins.items()) {
            const std::string reference = module.name + "." + pin_name;
            // The lookup supplies the pin's info, which decides how the JSON value is read.
            const PinRef pin = host.pin(reference);
            const PinValue converted = pinValueFromJson(value, *pin.info, "pin \"" + reference + "\"", patch.folder);
            // Tests the converted text, since the conversion is where a relative file name gets
            // its folder.
            if (module.module == "wav-in" && pin_name == "File" && !std::filesystem::is_regular_file(converted.text))
                throw HostError("pin \"" + reference + "\": file \"" + converted.text + "\" does not exist");
            host.set(reference, converted);
        }
    }
    for (std::size_t i = 0; i < patch.events.size(); ++i) {
        const PatchEvent& event = patch.events[i];
        // Gives messages such as "events[3] (osc.Freq)", naming both the place in the list and the
        // pin.
        const std::string where = "events[" + std::to_string(i) + "] (" + event.pin + ")";
        const PinRef pin = host.pin(event.pin);
        // Event times become sample positions here: 0.5 s at 48000 Hz is sample 24000.
        host.at(patch.sampleAt(event.time), event.pin, pinValueFromJson(event.value, *pin.info, where, patch.folder));
    }
}

}  // namespace vorlane::host
