#pragma once
// What a version-3 GUI object sees of the host: the GUI host (pin values out, path names
// resolved) and the drawing host (repaint requests, the "tty" font). The host object passes the
// object's calls on to the instance that owns it, through V3GuiCalls.
#include <cstdint>

#include "host/instances/panel_font.h"
#include "hostbind/v3/mp_api.h"

namespace vorlane::host {

// What the GUI host object asks of its instance (InstanceV3 implements it).
class V3GuiCalls {
public:
    virtual void transmitFromGui(int32_t gui_pin, int32_t size, const void* data) = 0;
    virtual int32_t resolveName(const char16_t* name, int32_t max_chars, char16_t* out) = 0;
    virtual void repaintRequested() = 0;

protected:
    ~V3GuiCalls() = default;
};

// The GUI object's view of the host: GUI host and drawing host.
class V3GuiHost final : public gmpi::IMpUserInterfaceHost, public gmpi::IMpGraphicsHost {
public:
    explicit V3GuiHost(V3GuiCalls& owner) : owner_(owner) {}
    int32_t queryInterface(const gmpi::MpGuid& iid, void** object) override {
        if (object == nullptr) return gmpi::MP_FAIL;
        *object = nullptr;
        if (iid == gmpi::MP_IID_UNKNOWN || iid == gmpi::MP_IID_USER_INTERFACE_HOST)
            *object = static_cast<gmpi::IMpUserInterfaceHost*>(this);
        else if (iid == gmpi::MP_IID_GRAPHICS_HOST)
            *object = static_cast<gmpi::IMpGraphicsHost*>(this);
        else
            return gmpi::MP_NOSUPPORT;
        return gmpi::MP_OK;
    }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    int32_t pinTransmit(int32_t pin, int32_t size, const void* data, int32_t) override {
        owner_.transmitFromGui(pin, size, data);
        return gmpi::MP_OK;
    }
    int32_t resolveFilename(const char16_t* name, int32_t max_chars, char16_t* out) override {
        return owner_.resolveName(name, max_chars, out);
    }
    void invalidateRect(const int32_t*) override { owner_.repaintRequested(); }
    int32_t getFontInfo(const char* style, gmpi::MpFontInfo* info, void** font) override {
        if (info == nullptr || font == nullptr || style == nullptr) return gmpi::MP_FAIL;
        *font = fillTtyFontInfo(*info);
        return gmpi::MP_OK;
    }

private:
    V3GuiCalls& owner_;
};

}  // namespace vorlane::host
