#pragma once
// One LV2 control port bound to one or more input pins (an instrument's cutoff drives the
// filter of every voice). The port's value is read at the start of
// each run call; a new value reaches the pin as an event at that sample, exactly as an event of
// a patch does. Values beyond the port's range are held at its ends; a NaN is ignored. A
// frequency's volts and a level's factor are held within the pin's own range as well, and a
// level at the port's minimum is the pin's minimum.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "host/engine/instance.h"
#include "lv2/port_table.h"

namespace vorlane::lv2 {

class ControlPort {
public:
    // `minimum`/`maximum` bound the port's value; a choice rounds it to a whole number. For a
    // frequency or a level, `pin_range` bounds the pin's volts or factor (by default those of
    // the port's range).
    using Target = std::pair<host::Instance*, int>;  // instance, pin index
    struct PinRange {
        double low;
        double high;
    };
    ControlPort(std::vector<Target> targets, PortUnit unit, bool choice, float minimum, float maximum,
                float default_value, std::optional<PinRange> pin_range = std::nullopt);

    void connect(const float* data) { data_ = data; }
    // Before the engine starts: the default as the pins' first value.
    void setInitialValue();
    // The pins' value for a port value: held in range, a choice rounded, volts scaled.
    double pinValue(float port_value) const;
    // In run: posts an event at `clock` when the port's value changed. Allocates nothing.
    void update(int64_t clock);

private:
    std::vector<Target> targets_;
    PortUnit unit_;
    bool choice_;
    float minimum_;
    float maximum_;
    float default_value_;
    PinRange pin_range_;
    float last_;
    const float* data_ = nullptr;
};

}  // namespace vorlane::lv2
