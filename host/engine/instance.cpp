/*
 * Keeps what a module instance carries from block to block: pin values and audio buffers, the
 * queue of waiting events, and the state of failure and sleep. Events enter through post() in
 * clock order and leave through takeDueEvents(). A constant changed in the middle of a block marks
 * its pin dirty, and refillConstants() later evens out the whole buffer.
 */
#include "host/engine/instance.h"

#include <algorithm>

namespace vorlane::host {

Instance::Instance(EngineServices& engine, std::string name, ModuleInfo info)
    : engine_(engine), name_(std::move(name)), info_(std::move(info)) {
    pins_.resize(info_.pins.size());
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        PinState& state = pins_[i];
        // Points into info_.pins, so that vector must not be resized once the pins exist.
        state.info = &info_.pins[i];
        if (state.info->kind == PinKind::kAudio) {
            state.own_buffer = engine_.newAudioBuffer();
            state.buffer = state.own_buffer.data();
        }
    }
    Instance::reserveEvents(64);
}

Instance::~Instance() = default;

int Instance::blockSize() const { return engine_.blockSize(); }

void Instance::setInitialValue(int pin, const PinValue& value) {
    PinState& state = pins_.at(static_cast<std::size_t>(pin));
    state.value = value;
    // A wired input reads another buffer, so only an unwired one has its constant written out.
    if (state.info->kind == PinKind::kAudio && state.info->direction == Direction::kIn && !state.connected)
        std::fill(state.own_buffer.begin(), state.own_buffer.end(), static_cast<float>(value.number));
}

void Instance::connectAudioInput(int pin, float* source_buffer) {
    PinState& state = pins_.at(static_cast<std::size_t>(pin));
    state.connected = true;
    state.buffer = source_buffer;
}

void Instance::markConnected(int pin) { pins_.at(static_cast<std::size_t>(pin)).connected = true; }

void Instance::post(PinEvent event) {
    if (suspended_) {
        // Merged into the latest waiting event of the pin when none waits for a later clock.
        for (auto waiting = queue_.rbegin(); waiting != queue_.rend(); ++waiting) {
            if (waiting->pin != event.pin) continue;
            // Merging into a later event would delay this one. Otherwise the old clock stays: pin
            // 2 waiting at 100 and posted again at 500 remains one event at 100.
            if (waiting->clock > event.clock) break;
            waiting->status = event.status;
            waiting->from_gui = event.from_gui;
            if (event.carries_value) {
                waiting->value = std::move(event.value);
                waiting->carries_value = true;
            }
            return;
        }
    }
    // Finds the first place with a later clock, so events of equal clock keep the order they were
    // posted in.
    auto later = std::upper_bound(queue_.begin(), queue_.end(), event.clock,
                                  [](int64_t clock, const PinEvent& e) { return clock < e.clock; });
    queue_.insert(later, std::move(event));
}

void Instance::reserveEvents(std::size_t count) {
    queue_.reserve(count);
    due_.reserve(count);
}

void Instance::takeDueEvents(int64_t end_clock, std::vector<PinEvent>& due) {
    due.clear();
    // The end is exclusive: for a block of 512 samples at 1024, an event at 1535 is taken and one
    // at 1536 waits.
    auto end = std::find_if(queue_.begin(), queue_.end(), [&](const PinEvent& e) { return e.clock >= end_clock; });
    if (end == queue_.begin()) return;
    std::move(queue_.begin(), end, std::back_inserter(due));
    queue_.erase(queue_.begin(), end);
}

void Instance::refillConstants() {
    constants_dirty_ = false;
    for (PinState& state : pins_) {
        if (!state.constant_dirty) continue;
        std::fill(state.own_buffer.begin(), state.own_buffer.end(), static_cast<float>(state.value.number));
        state.constant_dirty = false;
    }
}

void Instance::applyConstant(PinState& state, double number, int offset) {
    state.value.number = number;
    std::fill(state.own_buffer.begin() + offset, state.own_buffer.end(), static_cast<float>(number));
    // With offset 100 the samples 0 to 99 still hold the old number and need a refill; offset 0
    // has rewritten the whole buffer.
    state.constant_dirty = offset > 0;
    constants_dirty_ = constants_dirty_ || state.constant_dirty;
}

void Instance::fail(const std::string& what) {
    // The first failure is kept and reported; later ones change nothing.
    if (failed_) return;
    failed_ = true;
    failure_text_ = what;
    for (PinState& state : pins_)
        if (state.info->kind == PinKind::kAudio && state.info->direction == Direction::kOut)
            std::fill(state.own_buffer.begin(), state.own_buffer.end(), 0.0f);
    engine_.warn("instance \"" + name_ + "\" (" + info_.name + ") stopped: " + what);
}

void Instance::holdOutputs() {
    if (outputs_held_ || written_end_ <= 0) return;
    outputs_held_ = true;
    const auto end = static_cast<std::size_t>(blockSize());
    for (PinState& state : pins_) {
        if (state.info->direction != Direction::kOut || state.info->kind != PinKind::kAudio || state.buffer == nullptr)
            continue;
        // If the last call wrote 300 samples of a 1024 block, sample 299 is copied to 300 through
        // 1023.
        const float held = state.buffer[written_end_ - 1];
        std::fill(state.buffer + written_end_, state.buffer + end, held);
    }
}

}  // namespace vorlane::host
