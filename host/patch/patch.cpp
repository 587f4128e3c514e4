/*
 * Turns a JSON patch into a checked Patch without creating any modules. readPatch() loads the file
 * and calls parsePatch(), which reads the global settings first and then the modules, connections,
 * voice, events and outputs. The order matters, because event and output times are checked against
 * the duration and output files are resolved against the folder. The top level and the voice share
 * the readers for modules and connections. The first problem ends the reading with a HostError
 * that says where it is.
 */
#include "host/patch/patch.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "host/patch/patch_json.h"
#include "host/patch/patch_values.h"
#include "host/text/file_reason.h"
#include "host/text/host_error.h"
#include "host/text/nearest_names.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

using nlohmann::json;

namespace {

// The allowed keys are copied into strings so that the search compares contents rather than
// pointers, and so that the same list can serve for the suggestion in the message.
void onlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
    const std::vector<std::string> known(keys.begin(), keys.end());
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw HostError(where + ": unknown key \"" + key + "\"" + didYouMean(key, known));
}

// The result refers into `object` and must not outlive it. Null counts as present, so `"name":
// null` passes here and fails in text().
const json& need(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw HostError(where + ": \"" + key + "\" is missing");
    return object.at(key);
}

// Whole numbers are widened to double; booleans and quoted numbers are refused.
double number(const json& value, const std::string& where) {
    if (!value.is_number()) throw HostError(where + " must be a number");
    return value.get<double>();
}

std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) throw HostError(where + " must be a text");
    return value.get<std::string>();
}

// Goes by how the number is stored, so 640 passes and 640.0 does not. The 64-bit comparison with
// 2^24 comes before the narrowing to int.
int positiveInt(const json& value, const std::string& where) {
    if (!value.is_number_integer() || value.get<int64_t>() <= 0 || value.get<int64_t>() > (1 << 24))
        throw HostError(where + " must be a whole number above 0");
    return value.get<int>();
}

// Every output, kind by kind in the order wav, log, png, each list in its order.
void readOutputs(const json& outputs, Patch& patch) {
    constexpr std::pair<OutputKind, const char*> kKinds[] = {
        {OutputKind::kWav, "wav"}, {OutputKind::kLog, "log"}, {OutputKind::kPng, "png"}};
    // Walks this table rather than the JSON object, whose keys the library keeps sorted and would
    // give as log, png, wav.
    for (const auto& [kind, key] : kKinds) {
        // A kind that is absent adds nothing; an empty list does the same.
        if (!outputs.contains(key)) continue;
        const json& list = outputs[key];
        if (!list.is_array()) throw HostError(std::string("outputs.") + key + " must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = std::string("outputs.") + key + "[" + std::to_string(i) + "]";
            const json& entry = list[i];
            if (!entry.is_object()) throw HostError(where + " must be an object");
            PatchOutput output;
            output.kind = kind;
            // The keys depend on the kind: "pins" in a png entry is an unknown key, and so is
            // "width" in a wav or log entry.
            if (kind == OutputKind::kPng)
                onlyKeys(entry, where, {"file", "instance", "time", "width", "height"});
            else
                onlyKeys(entry, where, {"file", "pins"});
            // Both forms are kept: the name as the patch spells it and the path resolved against
            // the patch's folder.
            output.written = text(need(entry, "file", where), where + ".file");
            output.file = patchPath(patch.folder, output.written);
            if (kind == OutputKind::kPng) {
                output.instance = text(need(entry, "instance", where), where + ".instance");
                output.time = number(need(entry, "time", where), where + ".time");
                output.width = positiveInt(need(entry, "width", where), where + ".width");
                output.height = positiveInt(need(entry, "height", where), where + ".height");
                // Narrows the far wider range of positiveInt(): 4096 passes, 4097 fails.
                if (output.width > 4096 || output.height > 4096)
                    throw HostError(where + ": width and height must be at most 4096");
                // The negated comparison also refuses NaN. Time 0 and the duration itself are
                // allowed.
                if (!(output.time >= 0.0) || output.time > patch.duration)
                    throw HostError(where + ".time must lie between 0 and the duration");
            } else {
                const json& pins = need(entry, "pins", where);
                // An output without pins would have nothing to record, so an empty list is an
                // error.
                if (!pins.is_array() || pins.empty())
                    throw HostError(where + ".pins must be a non-empty list of output pins");
                for (const json& pin : pins) output.pins.push_back(text(pin, where + ".pins[]"));
            }
            patch.outputs.push_back(std::move(output));
        }
    }
}

// `prefix` is empty for the top level and "voice." inside the voice. It affects messages only,
// giving for example "voice.modules[0].name".
std::vector<PatchModule> readModules(const json& modules, const std::string& prefix) {
    if (!modules.is_array()) throw HostError("\"" + prefix + "modules\" must be a list");
    std::vector<PatchModule> read;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const std::string where = prefix + "modules[" + std::to_string(i) + "]";
        const json& entry = modules[i];
        if (!entry.is_object()) throw HostError(where + " must be an object");
        onlyKeys(entry, where, {"name", "module", "pins", "comment"});
        PatchModule module;
        module.name = text(need(entry, "name", where), where + ".name");
        module.module = text(need(entry, "module", where), where + ".module");
        if (entry.contains("pins")) {
            if (!entry["pins"].is_object()) throw HostError(where + ".pins must be an object of pin name: value");
            // Left as JSON, since nothing here knows the kinds of the pins.
            module.pins = entry["pins"];
        }
        read.push_back(std::move(module));
    }
    return read;
}

// Checks only the shape of each pair; whether the two ends exist is not looked at here. `prefix`
// works as in readModules().
std::vector<std::pair<std::string, std::string>> readConnections(const json& wires, const std::string& prefix) {
    if (!wires.is_array()) throw HostError("\"" + prefix + "connections\" must be a list");
    std::vector<std::pair<std::string, std::string>> read;
    for (std::size_t i = 0; i < wires.size(); ++i) {
        const std::string where = prefix + "connections[" + std::to_string(i) + "]";
        // The length is tested first, because reading element 1 of a shorter const array is
        // undefined.
        if (!wires[i].is_array() || wires[i].size() != 2 || !wires[i][0].is_string() || !wires[i][1].is_string())
            throw HostError(where + " must be [\"instance.output\", \"instance.input\"]");
        read.emplace_back(wires[i][0].get<std::string>(), wires[i][1].get<std::string>());
    }
    return read;
}

// "count", "modules" and "sums" are required; "name", "pins" and "connections" may be left out.
PatchVoice readVoice(const json& voice) {
    if (!voice.is_object()) throw HostError("\"voice\" must be an object");
    onlyKeys(voice, "voice", {"name", "count", "pins", "modules", "connections", "sums", "comment"});
    PatchVoice read;
    if (voice.contains("name")) read.name = text(voice["name"], "voice.name");
    const json& count = need(voice, "count", "voice");
    // Tested in 64 bits before the narrowing below: 1 and 64 pass, 0, 65 and 2.0 are refused.
    if (!count.is_number_integer() || count.get<int64_t>() < 1 || count.get<int64_t>() > 64)
        throw HostError("voice.count must be a whole number from 1 to 64 (voices)");
    read.count = count.get<int>();
    if (voice.contains("pins")) {
        if (!voice["pins"].is_object()) throw HostError("voice.pins must be an object of pin name: value");
        read.pins = voice["pins"];
    }
    read.modules = readModules(need(voice, "modules", "voice"), "voice.");
    if (voice.contains("connections")) read.connections = readConnections(voice["connections"], "voice.");
    const json& sums = need(voice, "sums", "voice");
    // At least one sum is required.
    if (!sums.is_object() || sums.empty())
        throw HostError("voice.sums must be an object of output name: the voice's audio output (\"Out\": \"amp.Out\")");
    // Stores pairs of sum name and voice output, so {"Out": "amp.Out"} becomes ("Out", "amp.Out").
    // They come in the library's sorted key order, not in the order of the file.
    for (const auto& [sum, output] : sums.items()) read.sums.emplace_back(sum, text(output, "voice.sums." + sum));
    return read;
}

}  // namespace

int64_t Patch::durationSamples() const { return sampleAt(duration); }
// Rounds to the nearest sample, halves away from zero: 1.5 s at 44100 Hz is sample 66150. For a
// parsed patch the result fits, because parsePatch() limits duration times rate and keeps event
// and output times within the duration.
int64_t Patch::sampleAt(double seconds) const { return std::llround(seconds * sample_rate); }

// `folder` is the base for relative paths and is stored first, since readOutputs() takes it from
// the patch.
Patch parsePatch(const json& document, const std::filesystem::path& folder) {
    if (!document.is_object()) throw HostError("the patch must be a JSON object");
    onlyKeys(document, "patch",
             {"sample_rate", "block_size", "duration", "data_root", "modules", "connections", "events", "outputs",
              "comment", "lv2", "voice"});  // "lv2": read by the LV2 instrument only
    Patch patch;
    patch.folder = folder;
    if (document.contains("sample_rate")) {
        patch.sample_rate = number(document["sample_rate"], "\"sample_rate\"");
        // NaN fails both comparisons, so the negated form refuses it as well.
        if (!(patch.sample_rate >= 1000.0 && patch.sample_rate <= 768000.0))
            throw HostError("\"sample_rate\" must lie between 1000 and 768000");
    }
    if (document.contains("block_size")) {
        const json& block_size = document["block_size"];
        // Both ends of the range are valid. Without the key the patch keeps the block size it was
        // constructed with.
        if (!block_size.is_number_integer() || block_size.get<int64_t>() < 1 ||
            block_size.get<int64_t>() > kMaxBlockSize)
            throw HostError("\"block_size\" must be a whole number from 1 to " + std::to_string(kMaxBlockSize) +
                            " (samples per block)");
        patch.block_size = block_size.get<int>();
    }
    patch.duration = number(need(document, "duration", "patch"), "\"duration\"");
    // Infinity is above 0, so it needs its own test; the length check that follows can then work
    // with a finite number.
    if (!(patch.duration > 0.0) || !std::isfinite(patch.duration))
        throw HostError("\"duration\" must be above 0 seconds");
    // The frame count must fit before anything is counted in it.
    if (patch.duration * patch.sample_rate > static_cast<double>(kMaxFrames))
        throw HostError("\"duration\" of " + readableNumber(patch.duration) + " s is too long: at " +
                        readableNumber(patch.sample_rate) + " Hz a render holds at most 2^53 frames (" +
                        readableNumber(static_cast<double>(kMaxFrames) / patch.sample_rate) + " s)");
    // Defaults to the patch's own folder, which is also where a relative "data_root" starts.
    patch.data_root =
        document.contains("data_root") ? patchPath(folder, text(document["data_root"], "\"data_root\"")) : folder;

    patch.modules = readModules(need(document, "modules", "patch"), "");
    if (document.contains("connections")) patch.connections = readConnections(document["connections"], "");
    // The patch holds a list of voices, but the document can supply only one.
    if (document.contains("voice")) patch.voices.push_back(readVoice(document["voice"]));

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
            // Stored unconverted, like the pin values of modules.
            event.value = need(events[i], "value", where);
            if (!(event.time >= 0.0) || event.time > patch.duration)
                throw HostError(where + ".time must lie between 0 and the duration (" + std::to_string(patch.duration) +
                                " s)");
            patch.events.push_back(std::move(event));
        }
    }

    if (document.contains("outputs")) {
        const json& outputs = document["outputs"];
        if (!outputs.is_object()) throw HostError("\"outputs\" must be an object");
        // Set even for an empty object, so that `"outputs": {}` can be told from a patch without
        // the key.
        patch.outputs_given = true;
        onlyKeys(outputs, "outputs", {"wav", "png", "log"});
        readOutputs(outputs, patch);
    }
    return patch;
}

Patch readPatch(const std::filesystem::path& file) {
    // Asked before opening, to give a specific reason; the plain message below covers a file that
    // still fails to open.
    if (const std::string reason = unreadableFileReason(file); !reason.empty())
        throw HostError("cannot read patch \"" + file.string() + "\": " + reason);
    std::ifstream stream(file);
    if (!stream) throw HostError("cannot read patch \"" + file.string() + "\"");
    json document;
    try {
        document = readPatchJson(stream);
    } catch (const HostError& problem) {
        // Problems in the JSON text and problems in its content both get the file's name in front,
        // as neither reader is given it.
        throw HostError("patch \"" + file.string() + "\": " + problem.what());
    }
    // Taken from the absolute path, so that a patch named without a folder still has one and its
    // relative paths do not follow the working directory.
    std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    try {
        return parsePatch(document, folder);
    } catch (const HostError& problem) {
        throw HostError("patch \"" + file.string() + "\": " + problem.what());
    }
}

}  // namespace vorlane::host
