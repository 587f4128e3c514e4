#pragma once
// Patches used by the oscillator tests, built through the host with the real plug-in files.
#include <cmath>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/oscillator/oscillator_wave_fixture.h"

namespace vorlane::test::oscillator {

inline constexpr float kNotLoaded = 0.000001f;
inline constexpr int kBlockFloats = 495888;

inline vorlane::host::HostOptions hostAt(double sample_rate, int block_size = 1024) {
    vorlane::host::HostOptions options;
    options.sample_rate = sample_rate;
    options.block_size = block_size;
    return options;
}

// A loader whose three slots all play waveform/number at `quality`.
inline void addLoader(vorlane::host::Host& host, const std::string& name, const std::string& module,
                      const DataFolder& data, int quality, int waveform = 0, int number = 0) {
    host.add(name, module);
    host.set(name + ".Datas Path", data.dataPath());
    host.set(name + ".Wave Quality", quality);
    for (const char* slot : {"Waveform 1", "Waveform 2", "Sub"}) host.set(name + "." + slot, waveform);
    for (const char* slot : {"Wave Number 1", "Wave Number 2", "Sub Number"}) host.set(name + "." + slot, number);
}

// An oscillator at `quality` and a constant pitch. Mix wav -0.5 and Mix Sub 0 make "Mix out" wave 1 alone.
inline void addOscillator(vorlane::host::Host& host, const std::string& name, const std::string& module, int quality,
                          double volt_in) {
    host.add(name, module);
    host.set(name + ".Wave Quality", quality);
    host.set(name + ".Volt in", volt_in);
    host.set(name + ".Mix wav", -0.5);
    for (const char* output : {"Mix out", "Wide out", "Sync out", "Delta out"}) host.record(name + "." + output);
}

// The shared wave block of that name, as the host holds it.
inline const float* sharedBlock(vorlane::host::Host& host, const std::string& name) {
    return host.engine().sharedTables().allocate(name, kBlockFloats).data;
}

}  // namespace vorlane::test::oscillator

namespace vorlane::test::oscillator {

// A loader and one oscillator of the matching pair, all slots playing one file of `fill` tables.
struct OscRig {
    DataFolder data;
    vorlane::host::Host host;
    std::string module;

    OscRig(bool with_sync, double sample_rate, int quality, const TableFill& fill, double volt_in,
           int block_size = 1024)
        : host(hostAt(sample_rate, block_size)), module(with_sync ? "QZ Oscillator 2" : "QZ Oscillator 2 nosync") {
        data.write(quality, 0, 0, fill);
        addLoader(host, "ld", with_sync ? "INIT QZ Oscillator 2" : "INIT QZ Oscillator 2 ns", data, quality);
        addOscillator(host, "osc", module, quality, volt_in);
        quality_ = quality;
    }

    // Another oscillator reading the same blocks.
    void addTwin(const std::string& name, double volt_in) { addOscillator(host, name, module, quality_, volt_in); }
    void wireGains(const std::string& osc = "osc") {
        for (const char* gain : {"Test1", "Test2", "Test3"}) host.connect(std::string("ld.") + gain, osc + "." + gain);
    }
    const std::vector<float>& out(const std::string& pin) {
        return host.recorded(pin.find('.') == std::string::npos ? "osc." + pin : pin);
    }

private:
    int quality_ = 2;
};

// Reading a ramp table (sample i holds i) at phase φ in (0, L]: the next table starts with 0 again.
inline double rampRead(double phase, int length) {
    const double index = std::floor(phase);
    const double fraction = phase - index;
    const double a = std::fmod(index, length);
    const double b = std::fmod(index + 1, length);
    return a + (b - a) * fraction;
}

// Phase brought into (0, L].
inline double wrapInto(double phase, double length) {
    double rest = std::fmod(phase, length);
    if (rest <= 0) rest += length;
    return rest;
}

}  // namespace vorlane::test::oscillator
