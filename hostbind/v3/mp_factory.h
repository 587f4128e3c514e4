#pragma once
// Version-3 module kit: registration and the file's one factory (exported as MP_GetFactory).
//
// Each module class states its pins once in a table and registers with one line:
//   static const gmpi::MpPinSpec kDspPins[] = {
//       {"File Name", gmpi::MP_PIN_TEXT, gmpi::MP_IN, ""},
//       {"Default File", gmpi::MP_PIN_INT, gmpi::MP_IN, "0"},
//       {"Full Path", gmpi::MP_PIN_TEXT, gmpi::MP_OUT, ""},
//   };
//   MP_REGISTER_DSP(Module, u"QZ Folder Recall", kDspPins)
//   MP_REGISTER_GUI(ModuleGui, u"QZ Folder Recall", kGuiPins)   // GUI rows: direction MP_BOTH (or the
//                                                               // side they carry values to)
// The host reads pin names and defaults from the tables; after construction the kit checks
// that the pins bound with initializePin match the table (count, kind, and for DSP pins the
// direction) and fails the creation (MP_FAIL) when they do not.
#include <cstdint>
#include <type_traits>

#include "hostbind/v3/mp_base.h"
#include "hostbind/v3/mp_gui_base.h"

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
    const MpPinSpec* pins;
    int32_t pin_count;
};

// Adds a module to the file's factory (called by the registration macros at load time).
bool registerModule(const MpRegistration& registration);

namespace kit {

inline constexpr const char* kNoHostInterfaces = "host Interfaces not supported";
inline constexpr const char* kPinsDiffer = "pins bound by the constructor differ from the pin table";
inline constexpr const char* kConstructionThrew = "construction failed";

template <class T>
MpMade createDsp(IMpUnknown* host, const MpPinSpec* pins, int count) {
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
    if (!object->pinsMatch(pins, count)) {
        object->release();
        return {nullptr, kPinsDiffer};
    }
    return {static_cast<IMpPlugin*>(object), ""};
}

// A drawing GUI declares its own paintDisplay.
template <class T>
constexpr bool isDrawingGui = !std::is_same_v<decltype(&T::paintDisplay), int32_t (MpGuiBase::*)(HDC)>;

template <class T>
MpMade createGui(IMpUnknown* host, const MpPinSpec* pins, int count) {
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
    if (!object->pinsMatch(pins, count)) {
        object->release();
        return {nullptr, kPinsDiffer};
    }
    return {static_cast<IMpUserInterface*>(object), ""};
}

}  // namespace kit
}  // namespace gmpi

#define MP_KIT_JOIN2(a, b) a##b
#define MP_KIT_JOIN(a, b) MP_KIT_JOIN2(a, b)

#define MP_REGISTER_DSP(ModuleClass, id, pin_table)                                                                \
    static const bool MP_KIT_JOIN(mp_registered_dsp_, __LINE__) = gmpi::registerModule(                            \
        gmpi::MpRegistration{id, gmpi::MP_SUB_TYPE_AUDIO,                                                          \
                             [](gmpi::IMpUnknown* host) {                                                          \
                                 return gmpi::kit::createDsp<ModuleClass>(                                         \
                                     host, pin_table, static_cast<int>(sizeof(pin_table) / sizeof(pin_table[0]))); \
                             },                                                                                    \
                             pin_table, static_cast<int32_t>(sizeof(pin_table) / sizeof(pin_table[0]))});

#define MP_REGISTER_GUI(GuiClass, id, pin_table)                                                                   \
    static const bool MP_KIT_JOIN(mp_registered_gui_, __LINE__) = gmpi::registerModule(                            \
        gmpi::MpRegistration{id, gmpi::MP_SUB_TYPE_GUI,                                                            \
                             [](gmpi::IMpUnknown* host) {                                                          \
                                 return gmpi::kit::createGui<GuiClass>(                                            \
                                     host, pin_table, static_cast<int>(sizeof(pin_table) / sizeof(pin_table[0]))); \
                             },                                                                                    \
                             pin_table, static_cast<int32_t>(sizeof(pin_table) / sizeof(pin_table[0]))});
