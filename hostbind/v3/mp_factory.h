#pragma once
// Version-3 module kit: registration and the file's one factory (exported as MP_GetFactory).
//
// Each module class lists its pins once (static constexpr pins(), see mp_pin_table.h) and
// registers with one line:
//   MP_REGISTER_DSP(Module, u"QZ Folder Recall")
//   MP_REGISTER_GUI(ModuleGui, u"QZ Folder Recall")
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
inline constexpr auto kPinEntries = mp_kit::entriesOf(T::pins());

template <class T>
MpMade createDsp(IMpUnknown* host) {
    static_assert(mp_kit::namesUnique(T::pins()), "every pin has its own name");
    T* object = nullptr;
    try {
        object = new T(host);
    } catch (...) {
        return {nullptr, kConstructionThrew};
    }
    if (!object->hasHost()) {
        object->release();
        return {nullptr, kNoHostInterfaces};
    }
    for (const auto& row : T::pins()) object->bindPin(row.member(*object), row.name);
    if (!object->pinsMatch(kPinEntries<T>.data(), static_cast<int>(kPinEntries<T>.size()))) {
        object->release();
        return {nullptr, kPinsDiffer};
    }
    return {static_cast<IMpPlugin*>(object), ""};
}

// A drawing GUI declares its own paintDisplay.
template <class T>
constexpr bool isDrawingGui = !std::is_same_v<decltype(&T::paintDisplay), int32_t (MpGuiBase::*)(HDC)>;

template <class T>
MpMade createGui(IMpUnknown* host) {
    static_assert(mp_kit::namesUnique(T::pins()), "every pin has its own name");
    T* object = nullptr;
    try {
        object = new T(host);
    } catch (...) {
        return {nullptr, kConstructionThrew};
    }
    if (!object->hasGuiHost() || (isDrawingGui<T> && !object->hasGraphicsHost())) {
        object->release();
        return {nullptr, kNoHostInterfaces};
    }
    for (const auto& row : T::pins())
        object->bindPin(row.member(*object), row.name, static_cast<MpGuiBaseMemberPtr>(row.callback));
    if (!object->pinsMatch(kPinEntries<T>.data(), static_cast<int>(kPinEntries<T>.size()))) {
        object->release();
        return {nullptr, kPinsDiffer};
    }
    return {static_cast<IMpUserInterface*>(object), ""};
}

}  // namespace kit
}  // namespace gmpi

#define MP_KIT_JOIN2(a, b) a##b
#define MP_KIT_JOIN(a, b) MP_KIT_JOIN2(a, b)

#define MP_REGISTER_DSP(ModuleClass, id)                                                                             \
    static const bool MP_KIT_JOIN(mp_registered_dsp_, __LINE__) = gmpi::registerModule(gmpi::MpRegistration{         \
        id, gmpi::MP_SUB_TYPE_AUDIO, [](gmpi::IMpUnknown* host) { return gmpi::kit::createDsp<ModuleClass>(host); }, \
        gmpi::kit::kPinEntries<ModuleClass>.data(),                                                                  \
        static_cast<int32_t>(gmpi::kit::kPinEntries<ModuleClass>.size())});

#define MP_REGISTER_GUI(GuiClass, id)                                                                           \
    static const bool MP_KIT_JOIN(mp_registered_gui_, __LINE__) = gmpi::registerModule(gmpi::MpRegistration{    \
        id, gmpi::MP_SUB_TYPE_GUI, [](gmpi::IMpUnknown* host) { return gmpi::kit::createGui<GuiClass>(host); }, \
        gmpi::kit::kPinEntries<GuiClass>.data(), static_cast<int32_t>(gmpi::kit::kPinEntries<GuiClass>.size())});
