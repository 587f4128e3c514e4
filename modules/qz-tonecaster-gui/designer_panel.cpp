#include "designer_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hostbind/gdi/wave_panel.h"

namespace vorlane::designer {
namespace {

constexpr COLORREF kOuterColour = RGB(186, 200, 210);
constexpr COLORREF kInnerColour = RGB(122, 135, 141);
constexpr double kInnerScale = 0.95;
constexpr int kNameRowFromBottom = 16;
constexpr int kNameColumn = 54;
constexpr const char* kTargetLabel = "Target file:";

// Copies at most the line's capacity from a block that need not be NUL-terminated.
void copyText(TextLine& line, int byte_count, const void* data) {
    // A negative count becomes 0 and one byte stays free for the terminator. The zeroed buffer
    // ends the text even when the block holds no NUL.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(byte_count, 0)), line.size() - 1);
    char text[kTextLineBytes] = {};
    std::memcpy(text, data, n);
    std::snprintf(line.data(), line.size(), "%s", text);
}

void textOut(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))); }

}  // namespace

GuiModule::GuiModule(seGuiCallback callback, void* host_handle) : SEGUI_base(callback, host_handle) {
    bytes_.fill(kFlatByte);
}

void GuiModule::receiveFromDsp(int32_t tag, int byte_count, const void* data) {
    if (data == nullptr) return;
    if (tag == fourcc("draw")) {
        // A short message replaces just the front of the picture and leaves the later bytes as
        // they were; a long one is cut.
        std::memcpy(bytes_.data(), data, static_cast<std::size_t>(std::clamp(byte_count, 0, kPreviewByteCount)));
    } else if (tag == fourcc("text")) {
        copyText(status_line_, byte_count, data);
    } else if (tag == fourcc("texa")) {
        copyText(name_line_, byte_count, data);
        callHost(SE_PANEL_REPAINT);
    }
}

void GuiModule::paint(HDC dc, SEWndInfo* info) {
    if (info == nullptr) return;
    const int width = info->width;
    const int height = info->height;
    HFONT font = fontInfo(info->context_handle, "tty", &font_record_);

    gdi::fillBackground(dc, font_record_.color_background, width, height);

    // The bands: one vertical line per preview byte from the centre line, (byte - 127) * sy long,
    // the inner one scaled in double precision.
    const float sx = static_cast<float>(width) * (1.0f / 512.0f);
    const float sy = static_cast<float>(height) * (1.0f / 256.0f);
    const int y0 = height / 2;

    HPEN outer = CreatePen(PS_SOLID, 1, kOuterColour);
    HGDIOBJ previous_pen = SelectObject(dc, outer);
    gdi::drawWaveBand(dc, bytes_, sx, sy, y0, 1.0);
    SelectObject(dc, previous_pen);
    DeleteObject(outer);

    HPEN inner = CreatePen(PS_SOLID, 1, kInnerColour);
    SelectObject(dc, inner);
    gdi::drawWaveBand(dc, bytes_, sx, sy, y0, kInnerScale);

    HGDIOBJ previous_font = SelectObject(dc, font);
    SetTextColor(dc, static_cast<COLORREF>(font_record_.color));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    textOut(dc, 1, 0, status_line_.data());

    SetTextColor(dc, kInnerColour);
    textOut(dc, 1, height - kNameRowFromBottom, kTargetLabel);
    textOut(dc, kNameColumn, height - kNameRowFromBottom, name_line_.data());

    SelectObject(dc, previous_font);
    SelectObject(dc, previous_pen);
    DeleteObject(inner);
}

}  // namespace vorlane::designer
