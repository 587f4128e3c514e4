#pragma once
// Version-3 module kit: the GUI base class (GuiModule derives from it).
//
//   class GuiModule : public gmpi::MpGuiBase {
//   public:
//       using MpGuiBase::MpGuiBase;
//       static constexpr auto pins() {                       // index 0, 1, … in this order
//           return gmpi::pinTable(gmpi::pin<&GuiModule::wave_>("Wave", "", &GuiModule::onWave),
//                                 gmpi::pin<&GuiModule::info_>("Info"));
//       }
//       int32_t initializeGui() override;          // once the host set the first values
//       int32_t paintDisplay(HDC dc) override;      // drawing GUIs only
//       void onWave() { guiInvalidate(); }
//   private:
//       gmpi::BlobGuiPin wave_, info_;
//   };
//   MP_REGISTER_GUI(GuiModule, u"TALVERNA SCOPE INFO")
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

#include "hostbind/gdi/gdi.h"
#include "hostbind/v3/mp_object.h"
#include "hostbind/v3/mp_pins.h"

namespace gmpi {

class MpGuiBase : public MpObject<IMpUserInterface, IMpGraphics> {
public:
    explicit MpGuiBase(IMpUnknown* host);
    ~MpGuiBase() override;

    // Overridables.
    virtual int32_t initializeGui() { return MP_OK; }
    virtual int32_t paintDisplay(HDC) { return MP_OK; }
    virtual void measureDisplay(int32_t& width, int32_t& height);
    virtual void arrangeDisplay(int32_t r0, int32_t r1, int32_t r2, int32_t r3);

    // The host's side.
    int32_t queryInterface(const MpGuid& iid, void** object) override;
    int32_t initialize() override;
    int32_t setPin(int32_t pin, int32_t voice, int32_t size, const void* data) override;
    int32_t notifyPin(int32_t pin, int32_t voice) override;
    int32_t paint(void* device_context) override;
    int32_t measure(int32_t width, int32_t height, int32_t* desired_width, int32_t* desired_height) override;
    int32_t arrange(int32_t r0, int32_t r1, int32_t r2, int32_t r3) override;

    // Whether the host answered the GUI host interface, and the drawing host interface a
    // drawing GUI needs as well.
    bool hostAnswered(bool drawing) const { return gui_host_ != nullptr && (!drawing || graphics_host_ != nullptr); }

protected:
    void guiTransmitPin(int32_t pin, int32_t size, const void* data);
    std::u16string guiResolvePath(const std::u16string& name);
    void guiInvalidate();
    HFONT guiFontInfo(const char* style, MpFontInfo* record);
    // The rectangle of the last arrangeDisplay: top, bottom, left, right.
    int32_t rect_[4] = {0, 0, 0, 0};

    void sendRaw(const MpPinBase& pin, int32_t block_position, int32_t size, const void* data) override;
    void sendStreaming(const MpPinBase& pin, int32_t block_position, bool streaming) override;

private:
    IMpUserInterfaceHost* gui_host_ = nullptr;
    IMpGraphicsHost* graphics_host_ = nullptr;
};

}  // namespace gmpi
