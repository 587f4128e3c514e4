/*
 * Presents the host's input buffers to the engine as an instance that has only audio outputs. The
 * caller sets the buffer pointers and the offset before the engine runs, and runBlock then fills
 * each pin's buffer from them.
 */
#include "lv2/port_source.h"

#include <algorithm>

namespace vorlane::lv2 {

namespace {

host::ModuleInfo describe(const std::vector<std::string>& outputs) {
    host::ModuleInfo info;
    info.name = info.id = "lv2 audio inputs";
    for (const std::string& name : outputs) {
        host::PinInfo pin;
        // A pin's index is its place in the list, so pin i reads from sources_[i].
        pin.index = static_cast<int>(info.pins.size());
        pin.name = name;
        pin.direction = host::Direction::kOut;
        pin.kind = host::PinKind::kAudio;
        pin.default_value = "0";
        info.pins.push_back(pin);
    }
    return info;
}

}  // namespace

PortSource::PortSource(host::Engine& engine, std::string name, const std::vector<std::string>& outputs)
    : Instance(engine, std::move(name), describe(outputs)), sources_(outputs.size(), nullptr) {}

void PortSource::start() {
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        host::PinEvent event;
        event.clock = engine_.clock();
        event.status = 2;
        event.carries_value = false;
        // Set to match the event, so the pin and whatever receives the event agree.
        pins_[i].status = 2;
        engine_.route(*this, static_cast<int>(i), event);
    }
}

// Does not advance offset_, so a second block without a new setOffset reads the same samples
// again. Each connected buffer must hold at least offset_ + count samples.
void PortSource::runBlock(int64_t, int count) {
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        float* out = pins_[i].buffer;
        if (sources_[i] == nullptr)
            std::fill(out, out + count, 0.0f);
        else
            std::copy(sources_[i] + offset_, sources_[i] + offset_ + count, out);
    }
}

}  // namespace vorlane::lv2
