#pragma once
// A built-in whose outputs are held levels that change only at events: MIDI turned into control
// signals. The derived module applies each event to its state and says what its outputs are
// now; this base splits the block at events, fills the outputs and announces each change once
// (status 1, a new static value) at the event's sample.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "host/engine/instance.h"
#include "host/pins/pin_defaults.h"
#include "host/pins/pin_value.h"
#include "host/text/host_error.h"

namespace vorlane::host {

// Outputs are the pins first_output .. first_output + kOutputs - 1.
template <int kOutputs>
class SteppedSource : public Instance {
public:
    SteppedSource(EngineServices& engine, std::string name, const ModuleInfo& info, int first_output)
        : Instance(engine, std::move(name), info), first_output_(first_output) {
        for (const PinInfo& pin : info_.pins) setInitialValue(pin.index, defaultValue(pin));
    }

    void start() override {
        outputs_ = outputsNow();
        for (int i = 0; i < kOutputs; ++i) announce(i, engine_.clock());
        // Messages that reached the inputs while their sources opened.
        takeDueEvents(engine_.clock() + 1, due_);
        for (const PinEvent& event : due_) take(event);
        changed(engine_.clock());
    }

    void runBlock(int64_t clock, int count) override {
        takeDueEvents(clock + count, due_);
        if (due_.empty()) {
            // Nothing changed: once the outputs fill their buffers to the end, a block without
            // events costs nothing.
            if (!held_) fill(0, blockSize());
            held_ = true;
            return;
        }
        held_ = false;
        int position = 0;
        for (const PinEvent& event : due_) {
            const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
            fill(position, at);
            position = at;
            take(event);
            changed(clock + at);
        }
        fill(position, count);
    }

protected:
    using Outputs = std::array<float, kOutputs>;
    // An input's new value is in place; MIDI bytes arrive here too.
    virtual void apply(int pin, const PinValue& value) = 0;
    virtual Outputs outputsNow() const = 0;

private:
    void take(const PinEvent& event) {
        if (!event.carries_value) return;
        pins_[static_cast<std::size_t>(event.pin)].value = event.value;
        apply(event.pin, event.value);
    }

    void changed(int64_t clock) {
        const Outputs now = outputsNow();
        for (int i = 0; i < kOutputs; ++i) {
            if (now[static_cast<std::size_t>(i)] == outputs_[static_cast<std::size_t>(i)]) continue;
            outputs_[static_cast<std::size_t>(i)] = now[static_cast<std::size_t>(i)];
            announce(i, clock);
        }
    }

    void announce(int output, int64_t clock) {
        const int pin = first_output_ + output;
        PinEvent event;
        event.clock = clock;
        event.status = 1;
        event.carries_value = false;
        pins_[static_cast<std::size_t>(pin)].status = 1;
        pins_[static_cast<std::size_t>(pin)].value.number =
            static_cast<double>(outputs_[static_cast<std::size_t>(output)]);
        engine_.route(*this, pin, event);
    }

    void fill(int from, int to) {
        for (int i = 0; i < kOutputs; ++i) {
            float* buffer = pins_[static_cast<std::size_t>(first_output_ + i)].buffer;
            std::fill(buffer + from, buffer + to, outputs_[static_cast<std::size_t>(i)]);
        }
    }

    const int first_output_;
    Outputs outputs_{};
    bool held_ = false;  // every output buffer holds outputs_ to its end
};

// A patch's "Channel" for a MIDI follower: -1 (every channel) or 0..15, else HostError naming
// the instance's pin.
inline void checkChannelPin(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    const auto channel = pins.find("Channel");
    if (channel == pins.end()) return;
    const double value = channel->second.number;
    if (value < -1.0 || value > 15.0)
        throw HostError("pin \"" + instance + ".Channel\": " + std::to_string(static_cast<int>(value)) +
                        " is not -1 (every channel) or a channel 0..15");
}

}  // namespace vorlane::host
