#pragma once
// Version-3 module kit: what the DSP base (MpBase) and the GUI base (MpGuiBase) share. The
// reference count, the pins bound in construction order with the one check of them against the
// description hosts read, and the last refused call (IMpKitDiagnostics).
//
//   class MpBase : public MpObject<IMpPlugin> { … };                  // answers IMpPlugin first
//   class MpGuiBase : public MpObject<IMpUserInterface, IMpGraphics> { … };
//
// An object starts with one reference and deletes itself when release() takes the last one.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hostbind/v3/mp_pins.h"

namespace gmpi {

template <class Primary, class... Others>
class MpObject : public Primary, public Others..., public IMpKitDiagnostics, public MpPinOwner {
public:
    // A bound pin's notification (GUI side: the member function the pin row names).
    using Callback = void (MpObject::*)();

    MpObject() = default;
    MpObject(const MpObject&) = delete;
    MpObject& operator=(const MpObject&) = delete;

    // IMpUnknown, for every interface the object answers.
    int32_t addRef() override { return ++references_; }
    int32_t release() override {
        const int32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IMpKitDiagnostics: what the last refused call was and why ("" when none was).
    const char* lastError() override { return last_error_; }

    // The object as the host first holds it.
    IMpUnknown* primary() { return static_cast<Primary*>(this); }

    // The kit binds the module's pin rows in order after construction (index 0, 1, …).
    void bindPin(MpPinBase& pin, const char* name, Callback callback) {
        pin.bind(static_cast<int>(bound_.size()), name, this);
        bound_.push_back({&pin, callback});
    }

    // The bound pins against the description hosts read: as many, each with the same name,
    // kind and direction.
    bool pinsMatch(const MpPinEntry* table, int count) const {
        if (count < 0 || static_cast<std::size_t>(count) != bound_.size()) return false;
        for (std::size_t i = 0; i < bound_.size(); ++i) {
            const MpPinBase& pin = *bound_[i].pin;
            const MpPinEntry& entry = table[i];
            if (entry.name == nullptr || std::string_view(entry.name) != pin.name() || entry.kind != pin.kind() ||
                entry.direction != pin.direction())
                return false;
        }
        return true;
    }

protected:
    virtual ~MpObject() = default;

    struct Bound {
        MpPinBase* pin;
        Callback callback;
    };

    // The pin bound at `index`; null when there is none, and then the call is refused with
    // `refusal` ("call: no such pin") when one is given.
    const Bound* boundAt(int32_t index, const char* refusal = nullptr) {
        if (index >= 0 && static_cast<std::size_t>(index) < bound_.size())
            return &bound_[static_cast<std::size_t>(index)];
        if (refusal != nullptr) refuse(refusal);
        return nullptr;
    }
    const std::vector<Bound>& boundPins() const { return bound_; }

    // A refused call: the text names the call and what was wrong.
    void refuse(const char* why) { last_error_ = why; }

private:
    std::vector<Bound> bound_;
    int32_t references_ = 1;
    const char* last_error_ = "";
};

}  // namespace gmpi
