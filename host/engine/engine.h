#pragma once
// The engine: instances in wiring order, wires, block scheduling, shared tables, panels.
// Single-threaded: blocks, pin events and panel hand-over all run on the thread that calls
// run(), which sets flush-to-zero and denormals-are-zero while it works.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "host/engine/instance.h"
#include "host/engine/shared_tables.h"

namespace vorlane::host {

struct EngineSettings {
    double sample_rate = 44100.0;
    int block_size = 1024;
    std::filesystem::path data_root;  // relative module path names resolve against it
};

struct Wire {
    Instance* from = nullptr;
    int out_pin = 0;
    Instance* to = nullptr;
    int in_pin = 0;
};

class Engine {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    float sampleRate() const { return static_cast<float>(settings_.sample_rate); }
    int blockSize() const { return settings_.block_size; }
    int64_t clock() const { return clock_; }
    bool started() const { return started_; }
    const EngineSettings& settings() const { return settings_; }

    Instance& add(std::unique_ptr<Instance> instance);
    Instance* find(const std::string& name) const;
    const std::vector<std::unique_ptr<Instance>>& instances() const { return instances_; }
    const std::vector<Wire>& wires() const { return wires_; }

    // Wires an output to an input (checked by the caller for kinds and direction).
    // Throws HostError when the wire would close a cycle or the input is wired already.
    void connect(Instance& from, int out_pin, Instance& to, int in_pin);

    // Opens every instance in wiring order and delivers the first values.
    void start();
    // Runs `samples` samples in blocks; `on_block` (optional) after each block.
    void run(int64_t samples, const std::function<void(int64_t clock)>& on_block = {});
    void stop();

    // Called by instances: a value/status leaving an output at a clock reaches every wired input.
    void route(Instance& from, int out_pin, const PinEvent& event);
    // Called for every block an audio output produced: the recorders see it.
    using Recorder = std::function<void(const float* samples, int count)>;
    void record(Instance& instance, int out_pin, Recorder recorder);
    // Hears every value and status an output sends (wired or not), as route() passes it on.
    using Watcher = std::function<void(const PinEvent& event)>;
    void watch(Instance& instance, int out_pin, Watcher watcher);

    // A zeroed audio buffer of one block that lives as long as the engine. Buffers come from
    // chunks with a stride of a block plus 64 floats, so that neighbours never sit a multiple
    // of 4096 bytes apart (which would make the processor's store/load checks stall).
    std::span<float> newAudioBuffer();

    SharedTables& sharedTables() { return shared_tables_; }
    // Relative names against the data root (backslash accepted as separator); absolute as they are.
    std::string resolvePath(const std::string& name) const;

    // A module's path name resolved as resolvePath does; a result that names no file is
    // reported once (with the name the module gave and the path tried).
    std::string resolveForModule(const std::string& instance, const std::string& name);

    // A problem that does not stop the run (a module that failed, a value that looks wrong):
    // kept, and passed to the listener if there is one.
    void warn(const std::string& text);
    void onWarning(std::function<void(const std::string&)> listener) { on_warning_ = std::move(listener); }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    bool reaches(const Instance* from, const Instance* to) const;
    void sortByWiring();

    EngineSettings settings_;
    std::vector<std::unique_ptr<float[]>> buffer_chunks_;  // before the instances: outlives them
    std::size_t buffers_in_chunk_ = 0;
    std::vector<std::unique_ptr<Instance>> instances_;  // in wiring order once started
    std::vector<Wire> wires_;
    struct RecorderEntry {
        Instance* instance;
        int pin;
        Recorder recorder;
    };
    std::vector<RecorderEntry> recorders_;
    struct WatcherEntry {
        Instance* instance;
        int pin;
        Watcher watcher;
    };
    std::vector<WatcherEntry> watchers_;
    std::vector<Instance*> with_panels_;  // instances with a panel side, served between blocks
    SharedTables shared_tables_;
    std::vector<std::string> warnings_;
    std::function<void(const std::string&)> on_warning_;
    std::set<std::string> missing_paths_;  // already reported
    int64_t clock_ = 0;
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace vorlane::host
