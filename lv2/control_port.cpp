#include "lv2/control_port.h"

#include <algorithm>
#include <cmath>

#include "common/float_to_int.h"
#include "host/pins/pin_defaults.h"

namespace vorlane::lv2 {

ControlPort::ControlPort(std::vector<Target> targets, PortUnit unit, bool choice, float minimum, float maximum,
                         float default_value, std::optional<Volts> volts)
    : targets_(std::move(targets)),
      unit_(unit),
      choice_(choice),
      minimum_(minimum),
      maximum_(maximum),
      default_value_(default_value),
      volts_(volts.value_or(
          Volts{voltsOfHertz(static_cast<double>(minimum)), voltsOfHertz(static_cast<double>(maximum))})),
      last_(default_value) {}

double ControlPort::pinValue(float port_value) const {
    const float held = std::clamp(port_value, minimum_, maximum_);
    if (choice_) return static_cast<double>(vorlane::truncateTo<int>(std::round(held)));
    if (unit_ == PortUnit::kHertz)
        return std::clamp(voltsOfHertz(static_cast<double>(held)), volts_.low, volts_.high) * host::kSamplePerVolt;
    return sampleValue(unit_, held);
}

void ControlPort::setInitialValue() {
    host::PinValue value;
    value.number = pinValue(default_value_);
    for (const auto& [instance, pin] : targets_) instance->setInitialValue(pin, value);
    last_ = default_value_;
}

void ControlPort::update(int64_t clock) {
    if (data_ == nullptr) return;
    const float now = *data_;
    if (std::isnan(now) || now == last_) return;
    last_ = now;
    const double value = pinValue(now);
    for (const auto& [instance, pin] : targets_) {
        host::PinEvent event;
        event.clock = clock;
        event.pin = pin;
        event.value.number = value;
        instance->post(std::move(event));
    }
}

}  // namespace vorlane::lv2
