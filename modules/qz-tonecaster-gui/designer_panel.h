#pragma once
// "TonecasterGUI-DRAW", panel side: keeps the last preview bytes, status line and target name
// the processing side sent, and draws the wave as two bands of vertical lines around the
// centre line, a status line at the top and the target file at the bottom.
#include <array>
#include <cstdint>

#include "hostbind/v2/SEGUI_base.h"
#include "preview_reader.h"

namespace vorlane::designer {

class GuiModule : public SEGUI_base {
public:
    GuiModule(seGuiCallback callback, void* host_handle);
    ~GuiModule() override = default;

    void paint(HDC dc, SEWndInfo* info) override;
    void receiveFromDsp(int32_t tag, int byte_count, const void* data) override;

private:
    PreviewBytes bytes_;  // starts flat
    TextLine status_line_{};
    TextLine name_line_{};
    SEFontInfo font_record_{};
};

}  // namespace vorlane::designer
