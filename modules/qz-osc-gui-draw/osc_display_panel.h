#pragma once
// Panel side of "OSC-GUI-DRAW": keeps the last picture and text from the processing side and
// draws the picture as vertical lines from the middle row, in two colours, with the text on top.
#include <array>
#include <cstdint>

#include "hostbind/gdi/gdi.h"
#include "hostbind/v2/SEGUI_base.h"
#include "modules/qz-osc-gui-draw/osc_display_loader.h"

namespace vorlane::osc_display {

inline constexpr COLORREF kOuterLineColour = RGB(186, 200, 210);  // 0xD2C8BA
inline constexpr COLORREF kInnerLineColour = RGB(122, 135, 141);  // 0x8D877A

class GuiModule : public SEGUI_base {
public:
    GuiModule(seGuiCallback callback, void* host_handle);

    void paint(HDC dc, SEWndInfo* info) override;
    void receiveFromDsp(int32_t tag, int byte_count, const void* data) override;

private:
    // Until the first messages arrive the panel shows a flat picture and no text.
    Picture picture_{};
    std::array<char, 64> text_{};
    SEFontInfo font_info_{};
};

}  // namespace vorlane::osc_display
