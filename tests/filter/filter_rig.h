#pragma once
// Patches for the filter tests, built through the host with the real plug-in file: any four
// signals (In, Cutoff, Res, "SVF Poles") played from a float WAV file by the host's "wav-in"
// sources into one or more filter instances, and the reference run over the same signals.
#include <sndfile.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "host/engine/denormals.h"
#include "tests/filter/reference_filter.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::filter {

inline constexpr const char* kModule = "QZ-LPF over Vorlane";

// prefix + i ("f" + std::to_string(i) trips a false -Wrestrict of GCC 12 at -O3; append instead).
inline std::string numbered(const char* prefix, std::size_t i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

inline vorlane::host::HostOptions hostAt(double sample_rate, int block_size = 1024) {
    vorlane::host::HostOptions options;
    options.sample_rate = sample_rate;
    options.block_size = block_size;
    return options;
}

// The four control and audio signals of a run, sample by sample.
struct Signals {
    std::vector<float> in, cutoff, res, poles;
    std::size_t size() const { return in.size(); }
};

inline Signals constantSignals(std::size_t length, float in, float cutoff, float res, float poles = 0.0f) {
    return {std::vector<float>(length, in), std::vector<float>(length, cutoff), std::vector<float>(length, res),
            std::vector<float>(length, poles)};
}

// Signals by formula: value(n) for each.
inline Signals makeSignals(std::size_t length, const std::function<float(std::size_t)>& in,
                           const std::function<float(std::size_t)>& cutoff,
                           const std::function<float(std::size_t)>& res,
                           const std::function<float(std::size_t)>& poles) {
    Signals s;
    for (std::size_t n = 0; n < length; ++n) {
        s.in.push_back(in(n));
        s.cutoff.push_back(cutoff(n));
        s.res.push_back(res(n));
        s.poles.push_back(poles(n));
    }
    return s;
}

inline float sineAt(double frequency, double rate, std::size_t n, double level) {
    return static_cast<float>(level * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate));
}

using TempFolder = vorlane::test::TempFolder;

// Writes channels of equal length as a 32-bit float WAV file.
inline void writeFloatWav(const std::filesystem::path& file, const std::vector<const std::vector<float>*>& channels,
                          int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = static_cast<int>(channels.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) throw std::runtime_error("cannot write " + file.string());
    const std::size_t frames = channels.front()->size();
    std::vector<float> interleaved(frames * channels.size());
    for (std::size_t n = 0; n < frames; ++n)
        for (std::size_t c = 0; c < channels.size(); ++c) interleaved[n * channels.size() + c] = (*channels[c])[n];
    sf_writef_float(sound, interleaved.data(), static_cast<sf_count_t>(frames));
    sf_close(sound);
}

// A host whose sources "src-in", "src-cutoff", "src-res", "src-poles" play the signals.
struct FilterRig {
    TempFolder folder;
    vorlane::host::Host host;
    Signals signals;

    FilterRig(Signals s, double rate, int block_size = 1024) : host(hostAt(rate, block_size)), signals(std::move(s)) {
        const auto file = folder.path() / "signals.wav";
        writeFloatWav(file, {&signals.in, &signals.cutoff, &signals.res, &signals.poles}, static_cast<int>(rate));
        int channel = 0;
        for (const char* source : {"src-in", "src-cutoff", "src-res", "src-poles"}) {
            host.add(source, "wav-in");
            host.set(std::string(source) + ".File", file.string());
            host.set(std::string(source) + ".Channel", channel++);
        }
    }

    // A filter in `mode` on all four sources, its output recorded.
    void addFilter(const std::string& name, int mode) {
        host.add(name, kModule);
        host.set(name + ".Mode", mode);
        host.connect("src-in.Out", name + ".In");
        host.connect("src-cutoff.Out", name + ".Cutoff");
        host.connect("src-res.Out", name + ".Res");
        host.connect("src-poles.Out", name + ".SVF Poles");
        host.record(name + ".Out");
    }
    void run() { host.run(static_cast<int64_t>(signals.size())); }
    const std::vector<float>& out(const std::string& name) { return host.recorded(name + ".Out"); }
};

// A change the reference makes before a sample: a reset, optionally into another mode.
struct ReferenceEvent {
    std::size_t at;
    int mode;  // -1: keep the mode
};

// The reference over the signals. The host resets a filter at start before its sources have
// produced a sample, so the first reset sees Cutoff and Res at 0.
inline std::vector<float> referenceRun(const Signals& s, int mode, float rate,
                                       const std::vector<ReferenceEvent>& events = {}) {
    const vorlane::test::filter_reference::Tables tables(rate);
    vorlane::test::filter_reference::Filter filter(tables, rate, mode);
    const vorlane::host::DenormalsOff denormals_off;
    std::vector<float> out(s.size());
    std::size_t next = 0;
    for (std::size_t n = 0; n < s.size(); ++n) {
        while (next < events.size() && events[next].at == n) {
            if (events[next].mode >= 0) filter.setMode(events[next].mode);
            filter.reset(s.cutoff[n], s.res[n]);
            ++next;
        }
        out[n] = filter.process(s.in[n], s.cutoff[n], s.res[n], s.poles[n]);
    }
    return out;
}

// The first index where two runs differ bit for bit (any NaN equal to any NaN); size when none.
inline std::size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]) && !(std::isnan(a[i]) && std::isnan(b[i])))
            return i;
    return a.size() == b.size() ? a.size() : n;
}

}  // namespace vorlane::test::filter
