#include "modules/qz-osc-gui-draw/osc_display_panel.h"

#include <algorithm>
#include <cstring>

#include "hostbind/gdi/wave_panel.h"

namespace vorlane::osc_display {
namespace {

// One band of vertical lines in its own pen, scaled in single precision.
void drawLines(HDC dc, const Picture& picture, COLORREF colour, float xs, float ys, int mid, float scale) {
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ previous = SelectObject(dc, pen);
    gdi::drawWaveBand(dc, picture, xs, ys, mid, scale);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

}  // namespace

GuiModule::GuiModule(seGuiCallback callback, void* host_handle) : SEGUI_base(callback, host_handle) {
    picture_.fill(kFlatByte);
}

void GuiModule::receiveFromDsp(int32_t tag, int byte_count, const void* data) {
    if (data == nullptr || byte_count <= 0) return;
    if (tag == fourcc("draw")) {
        // A short message fills only what it carries.
        std::memcpy(picture_.data(), data, static_cast<std::size_t>(std::min(byte_count, kPicturePoints)));
    } else if (tag == fourcc("text")) {
        // The text may arrive without its terminating zero: copy at most what was sent.
        const auto* bytes = static_cast<const char*>(data);
        const std::size_t limit = std::min(static_cast<std::size_t>(byte_count), text_.size() - 1);
        const std::size_t length = std::find(bytes, bytes + limit, '\0') - bytes;
        std::memcpy(text_.data(), bytes, length);
        text_[length] = '\0';
        callHost(SE_PANEL_REPAINT);
    }
}

void GuiModule::paint(HDC dc, SEWndInfo* info) {
    // The host's font is not used; the record gives the colours.
    fontInfo(info->context_handle, "tty", &font_info_);
    const int width = info->width;
    const int height = info->height;

    gdi::fillBackground(dc, font_info_.color_background, width, height);

    const float xs = static_cast<float>(width) * (1.0f / 512.0f);
    const float ys = static_cast<float>(height) * (1.0f / 256.0f);
    const int mid = height / 2;
    drawLines(dc, picture_, kOuterLineColour, xs, ys, mid, 1.0f);
    // The inner band is 95 % as long, so the outer 5 % of each line keeps the first colour.
    drawLines(dc, picture_, kInnerLineColour, xs, ys, mid, 0.95f);

    LOGFONTA description{};
    description.lfHeight = -10;
    std::strncpy(description.lfFaceName, "Terminal", LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectA(&description);
    const HGDIOBJ previous_font = SelectObject(dc, font);
    SetTextColor(dc, static_cast<COLORREF>(font_info_.color));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOutA(dc, 1, 0, text_.data(), static_cast<int>(std::strlen(text_.data())));
    SelectObject(dc, previous_font);
    DeleteObject(font);
}

}  // namespace vorlane::osc_display
