#pragma once
// One LV2 control port bound to a module's input pin. The port's value is read at the start of
// each run call; a new value reaches the pin as an event at that sample, exactly as an event of
// a patch does. Values beyond the port's range are held at its ends; a NaN is ignored.
#include <cstdint>

#include "host/instance.h"
#include "lv2/port_table.h"

namespace vorlane::lv2 {

class ControlPort {
public:
    // `minimum`/`maximum` bound the port's value; a choice rounds it to a whole number.
    ControlPort(host::Instance& target, int pin, PortUnit unit, bool choice, float minimum, float maximum,
                float default_value);

    void connect(const float* data) { data_ = data; }
    // Before the engine starts: the default as the pin's first value.
    void setInitialValue();
    // In run: posts an event at `clock` when the port's value changed. Allocates nothing.
    void update(int64_t clock);

private:
    double pinValue(float port_value) const;

    host::Instance* target_;
    int pin_;
    PortUnit unit_;
    bool choice_;
    float minimum_;
    float maximum_;
    float default_value_;
    float last_;
    const float* data_ = nullptr;
};

}  // namespace vorlane::lv2
