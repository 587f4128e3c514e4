#include "hostbind/v3/mp_gui_base.h"

#include <algorithm>

namespace gmpi {

// The two host interfaces are requested separately and either may be missing, so each later use
// tests its own pointer. Those obtained are released in the destructor.
MpGuiBase::MpGuiBase(IMpUnknown* host) {
    void* answer = nullptr;
    if (host != nullptr && host->queryInterface(MP_IID_USER_INTERFACE_HOST, &answer) == MP_OK)
        gui_host_ = static_cast<IMpUserInterfaceHost*>(answer);
    answer = nullptr;
    if (host != nullptr && host->queryInterface(MP_IID_GRAPHICS_HOST, &answer) == MP_OK)
        graphics_host_ = static_cast<IMpGraphicsHost*>(answer);
}

MpGuiBase::~MpGuiBase() {
    if (gui_host_ != nullptr) gui_host_->release();
    if (graphics_host_ != nullptr) graphics_host_->release();
}

void MpGuiBase::measureDisplay(int32_t& width, int32_t& height) {
    // For example, 300 by 8 becomes 100 by 15.
    width = std::clamp(width, 15, 100);
    height = std::clamp(height, 15, 100);
}

void MpGuiBase::arrangeDisplay(int32_t r0, int32_t r1, int32_t r2, int32_t r3) {
    rect_[0] = r0;
    rect_[1] = r1;
    rect_[2] = r2;
    rect_[3] = r3;
}

int32_t MpGuiBase::queryInterface(const MpGuid& iid, void** object) {
    if (object == nullptr) return MP_FAIL;
    *object = nullptr;
    if (iid == MP_IID_UNKNOWN || iid == MP_IID_USER_INTERFACE) {
        *object = static_cast<IMpUserInterface*>(this);
    } else if (iid == MP_IID_GRAPHICS) {
        *object = static_cast<IMpGraphics*>(this);
    } else if (iid == MP_IID_KIT_DIAGNOSTICS) {
        *object = static_cast<IMpKitDiagnostics*>(this);
    } else {
        return MP_NOSUPPORT;
    }
    addRef();
    return MP_OK;
}

int32_t MpGuiBase::initialize() {
    try {
        return initializeGui();
    } catch (...) {
        return MP_FAIL;
    }
}

int32_t MpGuiBase::setPin(int32_t pin, int32_t, int32_t size, const void* data) {
    const Bound* bound = boundAt(pin, "guiSetPin: no such pin");
    if (bound == nullptr) return MP_FAIL;
    bound->pin->setRaw(size, data);
    return MP_OK;
}

int32_t MpGuiBase::notifyPin(int32_t pin, int32_t) {
    const Bound* bound = boundAt(pin, "guiNotifyPin: no such pin");
    if (bound == nullptr) return MP_FAIL;
    if (bound->callback == nullptr) return MP_OK;
    try {
        (this->*bound->callback)();
        return MP_OK;
    } catch (...) {
        return MP_FAIL;
    }
}

int32_t MpGuiBase::paint(void* device_context) {
    try {
        return paintDisplay(static_cast<HDC>(device_context));
    } catch (...) {
        return MP_FAIL;
    }
}

int32_t MpGuiBase::measure(int32_t width, int32_t height, int32_t* desired_width, int32_t* desired_height) {
    if (desired_width == nullptr || desired_height == nullptr) return MP_FAIL;
    try {
        // Width and height are this method's own copies, adjusted in place by the overridable
        // method. The caller's results are written only after it returns, so a throw leaves them
        // untouched.
        measureDisplay(width, height);
    } catch (...) {
        return MP_FAIL;
    }
    *desired_width = width;
    *desired_height = height;
    return MP_OK;
}

int32_t MpGuiBase::arrange(int32_t r0, int32_t r1, int32_t r2, int32_t r3) {
    try {
        arrangeDisplay(r0, r1, r2, r3);
        return MP_OK;
    } catch (...) {
        return MP_FAIL;
    }
}

void MpGuiBase::guiTransmitPin(int32_t pin, int32_t size, const void* data) {
    if (gui_host_ != nullptr) gui_host_->pinTransmit(pin, size, data, 0);
}

std::u16string MpGuiBase::guiResolvePath(const std::u16string& name) {
    // The array starts out zeroed and 260 is passed as its capacity in code units. Failure gives
    // an empty string, the same as having no host.
    char16_t full[260] = {};
    if (gui_host_ == nullptr || gui_host_->resolveFilename(name.c_str(), 260, full) != MP_OK) return {};
    return full;
}

void MpGuiBase::guiInvalidate() {
    if (graphics_host_ != nullptr) graphics_host_->invalidateRect(nullptr);
}

HFONT MpGuiBase::guiFontInfo(const char* style, MpFontInfo* record) {
    void* font = nullptr;
    // Null stands both for a missing drawing interface and for a refused request, so callers must
    // test the handle before using it.
    if (graphics_host_ == nullptr || graphics_host_->getFontInfo(style, record, &font) != MP_OK) return nullptr;
    return static_cast<HFONT>(font);
}

void MpGuiBase::sendRaw(const MpPinBase& pin, int32_t, int32_t size, const void* data) {
    guiTransmitPin(pin.getIndex(), size, data);
}

// A GUI has no audio outputs: nothing to tell.
void MpGuiBase::sendStreaming(const MpPinBase&, int32_t, bool) {}

}  // namespace gmpi
