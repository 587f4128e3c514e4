#pragma once
// Version-3 module kit: the GUI base class (ModuleGui derives from it).
//
//   class ModuleGui : public gmpi::MpGuiBase {
//   public:
//       using MpGuiBase::MpGuiBase;
//       static constexpr auto pins() {                       // index 0, 1, … in this order
//           return mp_kit::pinTable(mp_kit::pin<&ModuleGui::wave_>("Wave", "", &ModuleGui::onWave),
//                                   mp_kit::pin<&ModuleGui::info_>("Info"));
//       }
//       int32_t initializeGui() override;          // once the host set the first values
//       int32_t paintDisplay(HDC dc) override;      // drawing GUIs only
//       void onWave() { guiInvalidate(); }
//   private:
//       gmpi::BlobGuiPin wave_, info_;
//   };
//   MP_REGISTER_GUI(ModuleGui, u"TALVERNA SCOPE INFO")
//
// The host sets a pin with guiSetPin and then calls guiNotifyPin, which runs the pin's
// callback. A GUI pin's setValue stores the value and transmits it (guiTransmitPin).
// measureDisplay clamps each dimension to 15..100; arrangeDisplay(r0, r1, r2, r3) receives
// top, bottom, left, right (height r1 - r0, width r3 - r2).
// A drawing GUI (one that overrides paintDisplay) needs the host's drawing interface as well
// as its GUI interface; without them creation fails with "host Interfaces not supported".
// A pin index the module does not have is refused (-1) and named by lastError().
#include <cstdint>
#include <string>
#include <vector>

#include "hostbind/gdi/gdi.h"
#include "hostbind/v3/mp_pins.h"

namespace gmpi {

class MpGuiBase;
using MpGuiBaseMemberPtr = void (MpGuiBase::*)();

class MpGuiBase : public IMpUserInterface, public IMpGraphics, public IMpKitDiagnostics, public MpPinOwner {
public:
    explicit MpGuiBase(IMpUnknown* host);
    MpGuiBase(const MpGuiBase&) = delete;
    MpGuiBase& operator=(const MpGuiBase&) = delete;
    virtual ~MpGuiBase();

    // Overridables.
    virtual int32_t initializeGui() { return MP_OK; }
    virtual int32_t paintDisplay(HDC) { return MP_OK; }
    virtual void measureDisplay(int32_t& width, int32_t& height);
    virtual void arrangeDisplay(int32_t r0, int32_t r1, int32_t r2, int32_t r3);

    // The host's side.
    int32_t queryInterface(const MpGuid& iid, void** object) override;
    int32_t addRef() override;
    int32_t release() override;
    int32_t initialize() override;
    int32_t setPin(int32_t pin, int32_t voice, int32_t size, const void* data) override;
    int32_t notifyPin(int32_t pin, int32_t voice) override;
    int32_t paint(void* device_context) override;
    int32_t measure(int32_t width, int32_t height, int32_t* desired_width, int32_t* desired_height) override;
    int32_t arrange(int32_t r0, int32_t r1, int32_t r2, int32_t r3) override;

    const char* lastError() override { return last_error_; }

    // The kit binds the module's pin rows in order after construction and checks them.
    void bindPin(MpPinBase& pin, const char* name, MpGuiBaseMemberPtr callback);
    bool pinsMatch(const MpPinEntry* table, int count) const;
    bool hasGuiHost() const { return gui_host_ != nullptr; }
    bool hasGraphicsHost() const { return graphics_host_ != nullptr; }

protected:
    void guiTransmitPin(int32_t pin, int32_t size, const void* data);
    std::u16string guiResolvePath(const std::u16string& name);
    void guiInvalidate();
    HFONT guiFontInfo(const char* style, MpFontInfo* record);
    // The rectangle of the last arrangeDisplay: top, bottom, left, right.
    int32_t rect_[4] = {0, 0, 0, 0};

    void sendPin(MpPinBase& pin, int32_t block_position) override;

private:
    struct Bound {
        MpPinBase* pin;
        MpGuiBaseMemberPtr callback;
    };
    IMpUserInterfaceHost* gui_host_ = nullptr;
    IMpGraphicsHost* graphics_host_ = nullptr;
    std::vector<Bound> pins_;
    std::vector<uint8_t> scratch_;
    int32_t references_ = 1;
    const char* last_error_ = "";
};

}  // namespace gmpi
