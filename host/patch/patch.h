#pragma once
// A patch file (JSON), read and checked for its shape:
//
//   { "sample_rate": 44100, "block_size": 1024, "duration": 2.0, "data_root": "data",
//     "modules": [ { "name": "osc", "module": "QZ Oscillator 2", "pins": { "Wave Quality": "HI" } } ],
//     "connections": [ [ "src.Out", "osc.Volt in" ] ],
//     "events": [ { "time": 0.5, "pin": "osc.Gate", "value": "5 V" } ],
//     "outputs": { "wav": [ { "file": "out.wav", "pins": [ "osc.Mix out" ] } ],
//                  "png": [ { "file": "panel.png", "instance": "d", "time": 1.0, "width": 384, "height": 66 } ],
//                  "log": [ { "file": "values.txt", "pins": [ "router.MIDI Out" ] } ] } }
//
// A log (host/outputs/log_writer.h) keeps one line per value its output pins send.
//
// Relative paths (data_root, output files, wav-in files, file-name pins) are relative to the
// patch file's folder. Problems are reported as one HostError whose message names the culprit.
// patch_build.h turns a Patch into a host.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlane::host {

struct PatchModule {
    std::string name;
    std::string module;
    nlohmann::json pins = nlohmann::json::object();
};

// "voice": one voice written once, played as `count` copies (host/engine/voice_section.h).
// Its connections name the voice's own instances ("osc.Mix out", "note.Gate") or, as sources, the
// patch's shared ones ("ld.Test1"); `sums` name the section's audio outputs and what each adds
// up over the voices.
struct PatchVoice {
    std::string name = "voice";
    int count = 1;
    nlohmann::json pins = nlohmann::json::object();  // the section's own: "Channel"
    std::vector<PatchModule> modules;
    std::vector<std::pair<std::string, std::string>> connections;
    std::vector<std::pair<std::string, std::string>> sums;  // sum name, the voice's output
};

struct PatchEvent {
    double time = 0.0;
    std::string pin;
    nlohmann::json value;
};

// One output of a render, of any kind: "outputs": { "wav": [...], "log": [...], "png": [...] }.
enum class OutputKind { kWav, kLog, kPng };

struct PatchOutput {
    OutputKind kind = OutputKind::kWav;
    std::filesystem::path file;
    std::string written;            // the file as the patch names it, for messages
    std::vector<std::string> pins;  // wav: audio pins, one channel each; log: outputs that are not audio
    std::string instance;           // png: whose panel is drawn
    double time = 0.0;              // png: drawn at the end of the block that holds this time
    int width = 0;                  // png
    int height = 0;                 // png
};

// Bounds of a patch. Hosts hand modules at most a few thousand samples per block; 8192 is the
// common ceiling. A render counts its frames in a double, exact up to 2^53.
inline constexpr int kMaxBlockSize = 8192;
inline constexpr int64_t kMaxFrames = int64_t{1} << 53;

struct Patch {
    std::filesystem::path folder;  // relative paths start here
    double sample_rate = 44100.0;
    int block_size = 1024;
    double duration = 0.0;
    std::filesystem::path data_root;
    std::vector<PatchModule> modules;
    std::vector<std::pair<std::string, std::string>> connections;
    std::vector<PatchVoice> voices;  // at most one
    std::vector<PatchEvent> events;
    std::vector<PatchOutput> outputs;  // every wav, then every log, then every png, each kind as listed
    bool outputs_given = false;        // an "outputs" object, even an empty one: no outputs is meant

    int64_t durationSamples() const;
    int64_t sampleAt(double seconds) const;
};

// Reads and checks the file's shape; names the file and the key at fault.
Patch readPatch(const std::filesystem::path& file);
Patch parsePatch(const nlohmann::json& document, const std::filesystem::path& folder);

}  // namespace vorlane::host
