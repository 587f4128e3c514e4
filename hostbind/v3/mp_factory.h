#pragma once
// Version-3 module kit: registration and the file's one factory (exported as MP_GetFactory).
//
// Each module class lists its pins once (static constexpr pins(), see mp_pin_table.h) and
// registers with one line:
//   MP_REGISTER_DSP(Module, u"QZ Folder Recall")
//   MP_REGISTER_GUI(GuiModule, u"QZ Folder Recall")
// The kit makes the object, binds the pin members in the rows' order, checks the bound pins
// (name, kind, direction) against the description hosts read (the same rows) and fails the
// creation (MP_FAIL, with the reason in lastError) when they differ.
#include <cstdint>
#include <type_traits>

#include "hostbind/v3/mp_base.h"
#include "hostbind/v3/mp_gui_base.h"
#include "hostbind/v3/mp_pin_table.h"

namespace gmpi {

// What a creation function returns: the object (with one reference) or null plus a reason.
struct MpMade {
    IMpUnknown* object = nullptr;
    const char* error = "";
};

using MpCreateFunction = MpMade (*)(IMpUnknown* host);

struct MpRegistration {
    const char16_t* id;
    int32_t kind;
    MpCreateFunction create;
    const MpPinEntry* pins;
    int32_t pin_count;
};

// Adds a module to the file's factory (called by the registration macros at load time).
bool registerModule(const MpRegistration& registration);

namespace kit {

inline constexpr const char* kNoHostInterfaces = "host Interfaces not supported";
inline constexpr const char* kPinsDiffer = "pins bound by the constructor differ from the pin table";
inline constexpr const char* kConstructionThrew = "construction failed";

// The description of a module's pins as hosts read it, from its rows.
template <class T>
inline constexpr auto kPinEntries = entriesOf(T::pins());

// A drawing GUI declares its own paintDisplay.
template <class T>
constexpr bool isDrawingGui = !std::is_same_v<decltype(&T::paintDisplay), int32_t (MpGuiBase::*)(HDC)>;

// Makes a DSP or GUI object: constructs it, makes sure the host answers what it needs, binds
// the pin members in the rows' order and checks them against the description hosts read.
template <class T>
MpMade create(IMpUnknown* host) {
    static_assert(namesUnique(T::pins()), "every pin has its own name");
    T* object = nullptr;
    try {
        object = new T(host);
    } catch (...) {
        return {nullptr, kConstructionThrew};
    }
    bool answered = false;
    if constexpr (std::is_base_of_v<MpGuiBase, T>)
        answered = object->hostAnswered(isDrawingGui<T>);
    else
        answered = object->hostAnswered();
    if (!answered) {
        object->release();
        return {nullptr, kNoHostInterfaces};
    }
    for (const auto& row : T::pins())
        object->bindPin(row.member(*object), row.name, static_cast<typename T::Callback>(row.callback));
    if (!object->pinsMatch(kPinEntries<T>.data(), static_cast<int>(kPinEntries<T>.size()))) {
        object->release();
        return {nullptr, kPinsDiffer};
    }
    return {object->primary(), ""};
}

}  // namespace kit
}  // namespace gmpi

#define MP_KIT_JOIN2(a, b) a##b
#define MP_KIT_JOIN(a, b) MP_KIT_JOIN2(a, b)

#define MP_KIT_REGISTER(Class, id, kind)                                                                \
    static const bool MP_KIT_JOIN(mp_registered_, __LINE__) = gmpi::registerModule(                     \
        gmpi::MpRegistration{id, kind, &gmpi::kit::create<Class>, gmpi::kit::kPinEntries<Class>.data(), \
                             static_cast<int32_t>(gmpi::kit::kPinEntries<Class>.size())});

#define MP_REGISTER_DSP(ModuleClass, id) MP_KIT_REGISTER(ModuleClass, id, gmpi::MP_SUB_TYPE_AUDIO)
#define MP_REGISTER_GUI(GuiClass, id) MP_KIT_REGISTER(GuiClass, id, gmpi::MP_SUB_TYPE_GUI)
