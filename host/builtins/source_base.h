#pragma once
// What the built-in sources share: control inputs held as plain values that events change
// between samples (an event splits the block at its sample).
#include <algorithm>
#include <string>

#include "host/engine/instance.h"
#include "host/pins/pin_row.h"

namespace vorlane::host {

// The last pin is the audio output "Out".
class SourceBase : public Instance {
public:
    using Instance::Instance;

    void runBlock(int64_t clock, int count) override {
        takeDueEvents(clock + count, due_);
        int position = 0;
        for (const PinEvent& event : due_) {
            const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
            generate(position, at);
            position = at;
            PinState& state = pins_[static_cast<std::size_t>(event.pin)];
            if (event.carries_value) state.value = event.value;
            changed(clock + at);
        }
        generate(position, count);
    }

protected:
    virtual void generate(int from, int to) = 0;
    virtual void changed(int64_t) {}
    void announce(int status, int64_t clock) {
        PinEvent event;
        event.clock = clock;
        event.status = status;
        event.carries_value = false;
        pins_.back().status = status;
        engine_.route(*this, static_cast<int>(pins_.size()) - 1, event);
    }
    float* out() { return pins_.back().buffer; }
};

}  // namespace vorlane::host
