#pragma once
// The LV2 host's audio inputs as a source inside the engine: one streaming audio output per
// input port, filled block by block from the port's buffer, so that the wrapped module sees an
// input wired to a streaming source, as `wav-in` gives it in a patch.
#include <cstdint>
#include <string>
#include <vector>

#include "host/engine/engine.h"
#include "host/engine/instance.h"

namespace vorlane::lv2 {

class PortSource final : public host::Instance {
public:
    PortSource(host::Engine& engine, std::string name, const std::vector<std::string>& outputs);

    // Where output `index` reads from (the port's buffer), null for silence.
    void connect(std::size_t index, const float* samples) { sources_.at(index) = samples; }
    // The sample of the ports' buffers that the next block starts at.
    void setOffset(uint32_t offset) { offset_ = offset; }

    void start() override;
    void runBlock(int64_t clock, int count) override;

private:
    std::vector<const float*> sources_;
    uint32_t offset_ = 0;
};

}  // namespace vorlane::lv2
