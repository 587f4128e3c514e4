#include "lv2/control_port.h"

#include <algorithm>
#include <cmath>

#include "common/float_to_int.h"
#include "host/pins/pin_defaults.h"

namespace vorlane::lv2 {

ControlPort::ControlPort(std::vector<Target> targets, PortUnit unit, bool choice, float minimum, float maximum,
                         float default_value, std::optional<PinRange> pin_range)
    : targets_(std::move(targets)),
      unit_(unit),
      choice_(choice),
      minimum_(minimum),
      maximum_(maximum),
      default_value_(default_value),
      pin_range_(pin_range.value_or(PinRange{moduleValue(unit, minimum), moduleValue(unit, maximum)})),
      last_(default_value) {}

double ControlPort::pinValue(float port_value) const {
    const float held = std::clamp(port_value, minimum_, maximum_);
    if (choice_) return static_cast<double>(vorlane::truncateTo<int>(std::round(held)));
    switch (unit_) {
        case PortUnit::kHertz:
            return std::clamp(moduleValue(unit_, held), pin_range_.low, pin_range_.high) * host::kSamplePerVolt;
        case PortUnit::kDecibel:
            if (held <= minimum_) return pin_range_.low;
            return std::clamp(moduleValue(unit_, held), pin_range_.low, pin_range_.high);
        case PortUnit::kNone:
        case PortUnit::kVolt:
        case PortUnit::kCoefficient:
        case PortUnit::kSecond:
        case PortUnit::kOctave:
        case PortUnit::kSemitone: break;
    }
    return sampleValue(unit_, held);
}

void ControlPort::setInitialValue() {
    host::PinValue value;
    value.number = pinValue(default_value_);
    for (const auto& [instance, pin] : targets_) instance->setInitialValue(pin, value);
    // A port still at its default then posts nothing.
    last_ = default_value_;
}

void ControlPort::update(int64_t clock) {
    if (data_ == nullptr) return;
    const float now = *data_;
    // NaN never equals last_, so without its own test it would post on every call.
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
