#pragma once
// The generic LV2 effect over a version-2 module: the project's host engine runs the module
// inside (one instance per channel, the controls driving all), fed from the LV2 ports as one
// table (port_table.h) says. Everything that loads or
// allocates happens at construction and in activate(); run() only copies samples, posts
// events into reserved queues and runs the engine block by block; what the engine throws there
// stays inside (run_failure.h).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/api/host.h"
#include "lv2/control_port.h"
#include "lv2/port_source.h"
#include "lv2/port_table.h"
#include "lv2/run_failure.h"

namespace vorlane::lv2 {

class EffectPlugin {
public:
    // Loads the module's plug-in file from the bundle. Throws HostError when it cannot.
    EffectPlugin(const WrappedModule& module, double sample_rate, std::filesystem::path bundle, int max_block);

    void connectPort(uint32_t port, void* data);
    void activate();
    void run(uint32_t samples) noexcept;

private:
    void build();
    // Runs the engine over the run's samples; `done` counts the samples written to the outputs.
    void runEngine(uint32_t samples, uint32_t& done);

    const WrappedModule& module_;
    std::vector<EffectPort> ports_;  // by LV2 port index
    double sample_rate_;
    std::filesystem::path bundle_;
    int max_block_;

    std::unique_ptr<host::Host> host_;
    std::vector<host::Instance*> effects_;  // one per channel
    PortSource* source_ = nullptr;
    std::vector<void*> port_data_;         // by LV2 port index, kept across a rebuild
    std::vector<ControlPort> controls_;    // Signal and Choice rows, in port order
    std::vector<uint32_t> control_ports_;  // their LV2 port indexes
    struct Output {
        uint32_t port;
        host::Instance* effect;
        int pin;
    };
    std::vector<Output> outputs_;
    std::vector<uint32_t> inputs_;  // LV2 port index of each source output
    RunFailure failure_;
};

}  // namespace vorlane::lv2
