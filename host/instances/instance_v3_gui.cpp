// The GUI side of a version-3 instance: the GUI object made after the DSP object, its pins
// following the DSP pins of the same name, and what it transmits reaching the DSP inputs.
#include <memory>

#include "common/utf16_text.h"
#include "host/instances/instance_v3.h"

namespace vorlane::host {

// A GUI that cannot be made costs only a warning. gui_ stays null, the DSP object keeps running,
// and servicePanel() then merely records values.
void InstanceV3::makeGui() {
    gui_host_ = std::make_unique<V3GuiHost>(static_cast<V3GuiCalls&>(*this));
    void* made = nullptr;
    const std::u16string id = utf8ToUtf16(info_.id);
    if (library_->factory()->createModuleObject(id.c_str(), gmpi::MP_SUB_TYPE_GUI,
                                                static_cast<gmpi::IMpUserInterfaceHost*>(gui_host_.get()),
                                                &made) != gmpi::MP_OK ||
        made == nullptr) {
        engine_.warn("the GUI of instance \"" + name_ + "\" could not be made");
        return;
    }
    auto* unknown = static_cast<gmpi::IMpUnknown*>(made);
    void* answer = nullptr;
    if (unknown->queryInterface(gmpi::MP_IID_USER_INTERFACE, &answer) == gmpi::MP_OK)
        gui_ = static_cast<gmpi::IMpUserInterface*>(answer);
    // Drawing is optional: without this interface graphics_ stays null and paintPanel() returns
    // false.
    answer = nullptr;
    if (unknown->queryInterface(gmpi::MP_IID_GRAPHICS, &answer) == gmpi::MP_OK)
        graphics_ = static_cast<gmpi::IMpGraphics*>(answer);
    // Drops the creation reference. gui_ and graphics_ each hold their own, which stop() releases.
    unknown->release();
    if (gui_ == nullptr) return;
    // First values: the DSP pins' present values for pins that follow them, else their own.
    for (std::size_t g = 0; g < gui_values_.size(); ++g) {
        // These first values are set without notifyPin(); initialize() follows once all of them
        // are in place.
        const int dsp = gui_to_dsp_[g];
        if (dsp >= 0 && info_.pins[static_cast<std::size_t>(dsp)].kind != PinKind::kAudio)
            gui_values_[g] = pins_[static_cast<std::size_t>(dsp)].value;
        const std::vector<uint8_t> raw = rawOf(info_.gui_pins[g], gui_values_[g]);
        gui_->setPin(static_cast<int32_t>(g), 0, static_cast<int32_t>(raw.size()), raw.data());
    }
    // Changes queued while the DSP object got its first values are already contained in the values
    // just set, so sending them again would be redundant.
    gui_pending_.clear();
    if (gui_->initialize() != gmpi::MP_OK) engine_.warn("the GUI of instance \"" + name_ + "\" failed to start");
}

// An index outside the GUI pins throws std::out_of_range here, as it does in guiValue().
void InstanceV3::setInitialGuiValue(int gui_pin, const PinValue& value) {
    gui_values_.at(static_cast<std::size_t>(gui_pin)) = value;
}

void InstanceV3::postGui(PinEvent event) { gui_events_.push_back(std::move(event)); }

PinValue InstanceV3::guiValue(int gui_pin) const { return gui_values_.at(static_cast<std::size_t>(gui_pin)); }

// Only queues the value, since this is reached from inside runBlock() and the module's process
// call. servicePanel() makes the actual GUI calls later.
void InstanceV3::mirrorToGui(int dsp_pin, const PinValue& value) {
    const int gui_pin = dsp_to_gui_[static_cast<std::size_t>(dsp_pin)];
    if (gui_pin >= 0) gui_pending_.emplace_back(gui_pin, value);
}

void InstanceV3::transmitFromGui(int32_t gui_pin, int32_t size, const void* data) {
    if (gui_pin < 0 || static_cast<std::size_t>(gui_pin) >= gui_values_.size()) return;
    const PinInfo& info = info_.gui_pins[static_cast<std::size_t>(gui_pin)];
    // The GUI's own value is kept even when the pin has no DSP counterpart, so guiValue() can
    // report it.
    gui_values_[static_cast<std::size_t>(gui_pin)] = valueOf(info, size, data);
    const int dsp = gui_to_dsp_[static_cast<std::size_t>(gui_pin)];
    if (dsp < 0) return;
    const PinState& target = pins_[static_cast<std::size_t>(dsp)];
    // A connected input gets its value from the connection, so the GUI cannot override it. Outputs
    // and audio pins take nothing from the GUI either.
    if (target.info->direction != Direction::kIn || target.connected || target.info->kind == PinKind::kAudio) return;
    PinEvent event;
    event.clock = engine_.clock();
    event.pin = dsp;
    // Tells queueApplied() not to mirror the value back.
    event.from_gui = true;
    // Decoded again for the DSP pin, because the two pins are matched by name alone and may differ
    // in kind.
    event.value = valueOf(*target.info, size, data);
    post(std::move(event));
}

void InstanceV3::servicePanel() {
    // Patch events for GUI-only pins that are due.
    for (auto it = gui_events_.begin(); it != gui_events_.end();) {
        if (it->clock > engine_.clock()) {
            ++it;
            continue;
        }
        // Events due later stay in gui_events_. Only due ones move to the pending list, behind the
        // mirrored values already there.
        gui_pending_.emplace_back(it->pin, it->value);
        it = gui_events_.erase(it);
    }
    // Without a GUI object the values are still recorded, so guiValue() stays up to date.
    if (gui_ == nullptr) {
        for (const auto& [pin, value] : gui_pending_) gui_values_[static_cast<std::size_t>(pin)] = value;
        gui_pending_.clear();
        return;
    }
    for (std::size_t i = 0; i < gui_pending_.size(); ++i) {  // callbacks may add more
        // A copy, not a reference: a callback may append to gui_pending_ and move its elements.
        // The loop counts by index for the same reason.
        const auto [pin, value] = gui_pending_[i];
        // Stored before the GUI is called, so a newer value that the GUI transmits from inside
        // setPin() or notifyPin() is not overwritten by this one.
        gui_values_[static_cast<std::size_t>(pin)] = value;
        const std::vector<uint8_t> raw = rawOf(info_.gui_pins[static_cast<std::size_t>(pin)], value);
        gui_->setPin(pin, 0, static_cast<int32_t>(raw.size()), raw.data());
        gui_->notifyPin(pin, 0);
    }
    gui_pending_.clear();
}

bool InstanceV3::paintPanel(void* device_context, int width, int height) {
    if (graphics_ == nullptr) return false;
    int32_t desired_width = width;
    int32_t desired_height = height;
    // The desired size is asked for but not used afterwards; the panel is laid out with the
    // caller's width and height.
    graphics_->measure(width, height, &desired_width, &desired_height);
    graphics_->arrange(0, height, 0, width);
    return graphics_->paint(device_context) == gmpi::MP_OK;
}

}  // namespace vorlane::host
