#pragma once
// The same module run by `vorlane render`: a patch with the input as a WAV file played by
// `wav-in` into the module's "In", control pins set as the LV2 ports were, and events where a
// port changed at a run boundary. Returns the module's "Out".
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/outputs/wav_writer.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::lv2 {

inline void writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
    host::WavWriter writer(file, 1, rate);
    writer.write({samples.data()}, static_cast<int>(samples.size()));
    writer.close();
}

// Every channel of a WAV file.
inline std::vector<std::vector<float>> readWavChannels(const std::filesystem::path& file) {
    SF_INFO format{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &format);
    if (sound == nullptr) throw std::runtime_error("cannot read " + file.string());
    std::vector<float> frames(static_cast<std::size_t>(format.frames * format.channels));
    sf_readf_float(sound, frames.data(), format.frames);
    sf_close(sound);
    const auto channels = static_cast<std::size_t>(format.channels);
    std::vector<std::vector<float>> all(channels, std::vector<float>(static_cast<std::size_t>(format.frames)));
    for (std::size_t i = 0; i < all.front().size(); ++i)
        for (std::size_t c = 0; c < channels; ++c) all[c][i] = frames[i * channels + c];
    return all;
}

// The first channel of a WAV file.
inline std::vector<float> readWav(const std::filesystem::path& file) { return readWavChannels(file).front(); }

// A control port's value as a patch writes it: volts as "x V", anything else as a number; both
// read back as exactly the double the wrapper computes from the float.
inline nlohmann::json patchValue(float value, bool volts) {
    if (!volts) return static_cast<double>(value);
    char text[48];
    std::snprintf(text, sizeof text, "%.17g V", static_cast<double>(value));
    return text;
}

// The filter's cutoff port in Hz as the module's volts: 5 + log2(f / 440), held within the
// module's 0 … 10.5 V, in double precision; written as a patch's volts like patchValue.
inline nlohmann::json cutoffVolts(float hertz) {
    const double volts = std::clamp(5.0 + std::log2(static_cast<double>(hertz) / 440.0), 0.0, 10.5);
    char text[48];
    std::snprintf(text, sizeof text, "%.17g V", volts);
    return text;
}

// The distortion's level ports in dB as the module's factors: 10^(dB/20), held within the pin's
// 0 … `top`, and -80 dB (the port's minimum) as 0.
inline double levelFactor(float decibels, double top) {
    if (decibels <= -80.0f) return 0.0;
    return std::clamp(std::pow(10.0, static_cast<double>(decibels) / 20.0), 0.0, top);
}

// The module inside each effect plug-in.
inline std::string moduleOf(const std::string& plugin_uri) {
    return plugin_uri.find("filter") != std::string::npos ? "QZ-LPF over Vorlane" : "QZ-DIST5";
}

struct RenderRun {
    std::string module;  // the module's name
    double rate = 48000.0;
    int block = 256;
    nlohmann::json pins = nlohmann::json::object();
    nlohmann::json events = nlohmann::json::array();
};

// `at` is a sample; the patch takes seconds that round back to it.
inline nlohmann::json event(int64_t at, double rate, const std::string& pin, nlohmann::json value) {
    return {{"time", static_cast<double>(at) / rate}, {"pin", "fx." + pin}, {"value", std::move(value)}};
}

inline int runCommand(const std::string& command) { return std::system(command.c_str()); }

inline std::vector<float> renderThroughVorlane(const RenderRun& run, const std::vector<float>& input) {
    TempFolder folder("vorlane-lv2");
    const int rate = static_cast<int>(run.rate);
    writeWav(folder / "in.wav", input, rate);
    using nlohmann::json;
    const json source = {{"name", "src"}, {"module", "wav-in"}, {"pins", {{"File", "in.wav"}, {"Channel", 0}}}};
    const json effect = {{"name", "fx"}, {"module", run.module}, {"pins", run.pins}};
    const json output = {{"file", "out.wav"}, {"pins", json::array({"fx.Out"})}};
    const json patch = {{"sample_rate", run.rate},
                        {"block_size", run.block},
                        {"duration", static_cast<double>(input.size()) / run.rate},
                        {"modules", json::array({source, effect})},
                        {"connections", json::array({json::array({"src.Out", "fx.In"})})},
                        {"events", run.events},
                        {"outputs", {{"wav", json::array({output})}}}};
    std::ofstream(folder / "patch.json") << patch.dump(2);
    const std::string command = std::string("'") + VORLANE_BINARY + "' --plugin-dir '" + VORLANE_LV2_BUNDLE +
                                "/modules' render -q '" + (folder / "patch.json").string() + "'";
    if (runCommand(command) != 0) throw std::runtime_error("vorlane render failed: " + command);
    return readWav(folder / "out.wav");
}

// A test signal with some of everything: two tones, a step and noise from a fixed seed.
inline std::vector<float> testSignal(std::size_t count, double rate) {
    std::vector<float> samples(count);
    uint32_t noise = 12345u;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
        const double step = (i / 1500) % 2 == 0 ? 0.2 : -0.2;
        samples[i] = static_cast<float>(0.35 * std::sin(2.0 * 3.141592653589793 * 220.0 * t) +
                                        0.2 * std::sin(2.0 * 3.141592653589793 * 3150.0 * t) + step + 0.2 * white);
    }
    return samples;
}

}  // namespace vorlane::test::lv2
