#pragma once
// What a version-3 GUI object sees of the host: the GUI host (pin values out, path names
// resolved) and the drawing host (repaint requests, the "tty" font).
#include "host/instances/instance_v3.h"
#include "host/instances/panel_font.h"
#include "hostbind/v3/mp_api.h"

namespace vorlane::host {

// The GUI object's view of the host: GUI host and drawing host.
class InstanceV3::GuiHost final : public gmpi::IMpUserInterfaceHost, public gmpi::IMpGraphicsHost {
public:
    explicit GuiHost(InstanceV3& owner) : owner_(owner) {}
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
        return owner_.resolve(name, max_chars, out);
    }
    void invalidateRect(const int32_t*) override { ++owner_.repaint_requests_; }
    int32_t getFontInfo(const char* style, gmpi::MpFontInfo* info, void** font) override {
        if (info == nullptr || font == nullptr || style == nullptr) return gmpi::MP_FAIL;
        *font = fillTtyFontInfo(*info);
        return gmpi::MP_OK;
    }

private:
    InstanceV3& owner_;
};

}  // namespace vorlane::host
