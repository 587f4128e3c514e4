#pragma once
// What an instance asks of the engine it runs in. The engine implements it; it is declared here,
// below the instance, so that an instance never needs the engine itself. The settings and the
// clock are plain reads; the calls are made while setting up, when a module asks for a service,
// or when a value leaves an output, never once per sample.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "host/engine/shared_tables.h"
#include "host/pins/pin_value.h"

namespace vorlane::host {

class Instance;

struct EngineSettings {
    double sample_rate = 44100.0;
    int block_size = 1024;
    std::filesystem::path data_root;  // relative module path names resolve against it
};

class EngineServices {
public:
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    const EngineSettings& settings() const { return settings_; }
    float sampleRate() const { return static_cast<float>(settings_.sample_rate); }
    int blockSize() const { return settings_.block_size; }
    // The sample the present block starts at.
    int64_t clock() const { return clock_; }

    // A zeroed audio buffer of one block that lives as long as the engine.
    virtual std::span<float> newAudioBuffer() = 0;
    // A value and/or status leaving an output at a clock: every wired input gets it, every
    // watcher of the output hears it.
    virtual void route(Instance& from, int out_pin, const PinEvent& event) = 0;
    // Float blocks by name, shared by every instance of the engine.
    virtual SharedTables& sharedTables() = 0;
    // A module's path name resolved against the data root (backslash accepted as separator); a
    // result that names no file is reported once, with the name the module gave and the path tried.
    virtual std::string resolveForModule(const std::string& instance, const std::string& name) = 0;
    // A problem that does not stop the run (a module that failed, a value that looks wrong).
    virtual void warn(const std::string& text) = 0;

protected:
    explicit EngineServices(EngineSettings settings) : settings_(std::move(settings)) {}
    ~EngineServices() = default;

    EngineSettings settings_;
    int64_t clock_ = 0;
};

}  // namespace vorlane::host
