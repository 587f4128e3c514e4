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

#include "host/engine/engine_services.h"
#include "host/engine/instance.h"
#include "host/engine/shared_tables.h"

namespace vorlane::host {

struct Wire {
    Instance* from = nullptr;
    int out_pin = 0;
    Instance* to = nullptr;
    int in_pin = 0;
};

class Engine final : public EngineServices {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();

    bool started() const { return started_; }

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

    void route(Instance& from, int out_pin, const PinEvent& event) override;
    // Called for every block an audio output produced: the recorders see it.
    using Recorder = std::function<void(const float* samples, int count)>;
    void record(Instance& instance, int out_pin, Recorder recorder);
    // Hears every value and status an output sends (wired or not), as route() passes it on.
    using Watcher = std::function<void(const PinEvent& event)>;
    void watch(Instance& instance, int out_pin, Watcher watcher);

    // Buffers come from chunks with a stride of a block plus 64 floats, so that neighbours never
    // sit a multiple of 4096 bytes apart (which would make the processor's store/load checks stall).
    std::span<float> newAudioBuffer() override;

    SharedTables& sharedTables() override { return shared_tables_; }
    // Relative names against the data root (backslash accepted as separator); absolute as they are.
    std::string resolvePath(const std::string& name) const;
    std::string resolveForModule(const std::string& instance, const std::string& name) override;

    // Warnings are kept, and passed to the listener if there is one.
    void warn(const std::string& text) override;
    void onWarning(std::function<void(const std::string&)> listener) { on_warning_ = std::move(listener); }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    bool reaches(const Instance* from, const Instance* to) const;
    void sortByWiring();

    std::vector<std::unique_ptr<float[]>> buffer_chunks_;  // before the instances: outlives them
    std::size_t buffers_in_chunk_ = 0;
    std::vector<std::unique_ptr<Instance>> instances_;  // in wiring order once started
    std::vector<Instance*> schedule_;                   // what run() calls: all but the voices' instances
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
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace vorlane::host
