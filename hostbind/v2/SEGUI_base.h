#pragma once
// Version-2 module kit: the panel-object base class (GuiModule derives from it).
//
// A panel overrides paint and receiveFromDsp (and its destructor). The host calls:
//   paint(dc, info)              [main] draw into dc; info holds width, height and the word
//                                       to hand back with the font-info service
//   receiveFromDsp(tag, n, data) [main] a block the processing side sent with sendToPanel,
//                                       in the order it was sent; data is valid during the call
// Creation: the base makes the panel's handshake with the host (SE_PANEL_CREATED,
// SE_PANEL_ACTIVATE, SE_PANEL_MESSAGE_SIZE; no results). Panel services (callHost):
// SE_PANEL_REPAINT to be repainted; SE_PANEL_FONT_INFO: fontInfo(info->context_handle, "tty", &record) fills record (word 2 text
// colour, word 3 background colour, negative: none) and returns the font to select.
//
// A plug-in with a panel includes this header, links vorlane_v2 and vorlane_gdi, and registers
// with SE_DECLARE_MODULE_WITH_PANEL(Module, GuiModule, "name", "about").
#include <cstdint>

#include "hostbind/gdi/gdi.h"
#include "hostbind/v2/SEModule_base.h"

class SEGUI_base {
public:
    SEGUI_base(seGuiCallback callback, void* host_handle) : callback_(callback), host_handle_(host_handle) {
        calls_.struct_size = sizeof(SEPanelCalls2);
        calls_.version = 2;
        calls_.object = this;
        calls_.destroy = &destroyCall;
        calls_.paint = &paintCall;
        calls_.receive_from_dsp = &receiveCall;
        callHost(SE_PANEL_CREATED, 0, 0);
        callHost(SE_PANEL_ACTIVATE, 1);
        callHost(SE_PANEL_MESSAGE_SIZE, kPanelMessageBytes, 255);
    }
    SEGUI_base(const SEGUI_base&) = delete;
    SEGUI_base& operator=(const SEGUI_base&) = delete;
    virtual ~SEGUI_base() = default;

    virtual void paint(HDC, SEWndInfo*) {}
    virtual void receiveFromDsp(int32_t, int, const void*) {}

    SEPanelCalls2* calls() { return &calls_; }

protected:
    intptr_t callHost(int code, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
        if (callback_ == nullptr) return 0;
        return callback_(host_handle_, code, index, value, ptr, opt);
    }

    // Service 10: fills `record` for `style` and returns the host's font for it.
    HFONT fontInfo(intptr_t word, const char* style, SEFontInfo* record) {
        SEFontRequest request{sizeof(SEFontRequest), style, record};
        return reinterpret_cast<HFONT>(callHost(SE_PANEL_FONT_INFO, static_cast<int>(word), word, &request));
    }

private:
    template <class Body>
    static int32_t guarded(Body body) noexcept {
        try {
            body();
            return kCallOk;
        } catch (...) {
            return kCallFailed;
        }
    }
    static SEGUI_base* objectOf(SEPanelCalls2* calls) { return static_cast<SEGUI_base*>(calls->object); }
    static int32_t destroyCall(SEPanelCalls2* calls) {
        return guarded([&] { delete objectOf(calls); });
    }
    static int32_t paintCall(SEPanelCalls2* calls, void* dc, SEWndInfo* info) {
        return guarded([&] { objectOf(calls)->paint(static_cast<HDC>(dc), info); });
    }
    static int32_t receiveCall(SEPanelCalls2* calls, int32_t tag, int32_t byte_count, const void* data) {
        return guarded([&] { objectOf(calls)->receiveFromDsp(tag, byte_count, data); });
    }

    seGuiCallback callback_;
    void* host_handle_;
    SEPanelCalls2 calls_{};
};

namespace se_kit {

template <class Make>
void* makePanel(Make make) noexcept {
    try {
        return make()->calls();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace se_kit

// Registration of a module with a panel: kind 1 makes the processing object, kind 2 the panel.
#define SE_DECLARE_MODULE_WITH_PANEL(ModuleClass, PanelClass, module_name, about_text)                                 \
    extern "C" VORLANE_EXPORT int32_t getModuleProperties(int32_t index, ModuleProperties* properties) {               \
        return se_kit::fillProperties(index, properties, module_name, about_text, true);                               \
    }                                                                                                                  \
    extern "C" VORLANE_EXPORT void* makeModule(int32_t index, int32_t kind, seaudioMasterCallback2 callback,           \
                                               void* host_handle) {                                                    \
        if (index != 0) return nullptr;                                                                                \
        if (kind == kMakeProcessing)                                                                                   \
            return se_kit::makeProcessing([&]() -> SEModule_base* { return new ModuleClass(callback, host_handle); }); \
        if (kind == kMakePanel)                                                                                        \
            return se_kit::makePanel([&]() -> SEGUI_base* { return new PanelClass(callback, host_handle); });          \
        return nullptr;                                                                                                \
    }
