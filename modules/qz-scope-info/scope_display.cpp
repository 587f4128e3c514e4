// GUI side of "TALVERNA SCOPE INFO": draws the latest capture as bars from the centre line and
// a trace through the samples, with a text line (duration, matching frequency, length) when
// the information block asks for it and the panel is taller than 30 pixels. A Wave or Info
// block of the wrong size, or an Info length outside 11..4800, is ignored.
#include <cstdio>
#include <cstring>

#include "hostbind/v3/mp_sdk.h"
#include "modules/qz-scope-info/scope_blocks.h"

namespace vorlane::scope {
namespace {

using namespace gmpi;

constexpr COLORREF kBarColour = RGB(122, 135, 141);
constexpr COLORREF kTraceColour = RGB(186, 200, 210);
constexpr int kTextAbove = 30;  // panels this high or lower show no text

// What the information block says about this paint.
struct Legend {
    int trace_length = kCaptureBytes;
    char text[160] = "";  // empty: no text line
};

Legend legendOf(const MpBlob& block) {
    Legend legend;
    if (block.size() != kInfoBytes) return legend;
    const Info info = decodeInfo(block.data());
    if (info.length < kShortestCapture || info.length > kCaptureBytes) return legend;
    legend.trace_length = info.length;
    if (info.show_info == 1) {
        const float ms = static_cast<float>(info.length) / (static_cast<float>(info.sample_rate) * 0.001f);
        const float hz = 1000.0f / ms;
        std::snprintf(legend.text, sizeof legend.text, "  Time %3.3f ms - Freq %3.3f hz - Buffer %i spl",
                      static_cast<double>(ms), static_cast<double>(hz), info.length);
    }
    return legend;
}

// Bars from each sample to the centre row, then the trace through the samples; each in a pen
// of its own, selected into `dc` and handed back for deletion.
void drawWave(HDC dc, const MpBlob& wave, int trace_length, int width, int centre, HPEN pens[2]) {
    const float scale = static_cast<float>(centre) * 0.007874016f;  // 1/127 of the half height
    const auto x_at = [&](int i) { return i * width / trace_length; };
    const auto y_at = [&](int i) {
        const auto sample = static_cast<int8_t>(wave[static_cast<std::size_t>(i)]);
        return centre - truncateTo<int>(static_cast<float>(sample) * scale);
    };
    pens[0] = CreatePen(PS_SOLID, 1, kBarColour);
    SelectObject(dc, pens[0]);
    for (int i = 0; i <= trace_length - 2; ++i) {
        MoveToEx(dc, x_at(i), y_at(i), nullptr);
        LineTo(dc, x_at(i), centre);
    }
    pens[1] = CreatePen(PS_SOLID, 1, kTraceColour);
    SelectObject(dc, pens[1]);
    for (int i = 0; i <= trace_length - 2; ++i) {
        MoveToEx(dc, x_at(i), y_at(i), nullptr);
        LineTo(dc, x_at(i + 1), y_at(i + 1));
    }
}

class GuiModule : public MpGuiBase {
public:
    using MpGuiBase::MpGuiBase;
    static constexpr auto pins() {
        using gmpi::pin;
        return gmpi::pinTable(pin<&GuiModule::wave_>("Wave", "", &GuiModule::onWave), pin<&GuiModule::info_>("Info"));
    }

    void onWave() { guiInvalidate(); }

    int32_t paintDisplay(HDC dc) override {
        MpFontInfo font_info{};
        font_info.color_background = -1;  // no fill unless the host names a colour
        const HFONT font = guiFontInfo("tty", &font_info);
        const int height = rect_[1] - rect_[0];
        const int width = rect_[3] - rect_[2];
        const Legend legend = legendOf(info_.getValue());
        const int centre = height / 2;

        HBRUSH brush = nullptr;
        if (font_info.color_background >= 0) {
            brush = CreateSolidBrush(static_cast<COLORREF>(font_info.color_background));
            const RECT whole{0, 0, width + 1, height + 1};
            FillRect(dc, &whole, brush);
        }

        const HPEN centre_pen = CreatePen(PS_SOLID, 1, kBarColour);
        const HGDIOBJ previous_pen = SelectObject(dc, centre_pen);
        MoveToEx(dc, 0, centre, nullptr);
        LineTo(dc, width, centre);

        HPEN wave_pens[2] = {nullptr, nullptr};
        if (wave_.getValue().size() == kCaptureBytes)
            drawWave(dc, wave_.getValue(), legend.trace_length, width, centre, wave_pens);

        if (height > kTextAbove && legend.text[0] != '\0') {
            const HGDIOBJ previous_font = font != nullptr ? SelectObject(dc, font) : nullptr;
            SetTextColor(dc, static_cast<COLORREF>(font_info.color));
            SetBkMode(dc, TRANSPARENT);
            SetTextAlign(dc, TA_LEFT | TA_TOP);
            TextOutA(dc, 0, 0, legend.text, static_cast<int>(std::strlen(legend.text)));
            if (previous_font != nullptr) SelectObject(dc, previous_font);
        }

        SelectObject(dc, previous_pen);
        DeleteObject(centre_pen);
        for (HPEN pen : wave_pens)
            if (pen != nullptr) DeleteObject(pen);
        if (brush != nullptr) DeleteObject(brush);
        return MP_OK;
    }

private:
    BlobGuiPin wave_;
    BlobGuiPin info_;
};

}  // namespace
}  // namespace vorlane::scope

MP_REGISTER_GUI(vorlane::scope::GuiModule, u"TALVERNA SCOPE INFO")
