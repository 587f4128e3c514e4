// "Vorlane Test V3": a small version-3 module (DSP and drawing GUI) that uses every pin kind
// and host service, for the host's tests.
#include <algorithm>
#include <string>

#include "hostbind/v3/mp_sdk.h"

namespace {

using namespace gmpi;

// Text Out = "got:" + Text In; Path = the resolved Text In; Updates counts pinsUpdated calls;
// Blob Out = Blob In reversed; MIDI Out echoes with data 1 raised by one; Audio Out = In x Gain.
class Module : public MpBase {
public:
    using MpBase::MpBase;
    static constexpr auto pins() {
        using gmpi::pin;
        return gmpi::pinTable(pin<&Module::text_in_>("Text In", "hello"), pin<&Module::text_out_>("Text Out"),
                              pin<&Module::audio_in_>("Audio In", "0"), pin<&Module::audio_out_>("Audio Out", "0"),
                              pin<&Module::gain_>("Gain", "1"), pin<&Module::updates_>("Updates", "0"),
                              pin<&Module::midi_in_>("MIDI In"), pin<&Module::midi_out_>("MIDI Out"),
                              pin<&Module::blob_in_>("Blob In"), pin<&Module::blob_out_>("Blob Out"),
                              pin<&Module::sleep_>("Sleep", "0"), pin<&Module::path_>("Path"));
    }
    int32_t openPlugin() override {
        selectSampleRoutine(&Module::copy);
        return MpBase::openPlugin();
    }
    void pinsUpdated() override {
        updates_.setValue(updates_.getValue() + 1);
        if (text_in_.isUpdated()) {
            text_out_.setValue(u"got:" + text_in_.getValue());
            path_.setValue(hostResolvePath(text_in_.getValue()));
        }
        if (blob_in_.isUpdated()) {
            MpBlob reversed(blob_in_.getValue().rbegin(), blob_in_.getValue().rend());
            blob_out_.setValue(reversed);
        }
        if (sleep_.isUpdated()) allowSleep(sleep_.getValue() == 1);
        if (audio_in_.isUpdated()) audio_out_.setStreaming(audio_in_.isStreaming());
    }
    void receiveMidi(int, const unsigned char* bytes, int size) override {
        if (size > 3) {  // system exclusive: echoed as it came
            midi_out_.send(bytes, size);
            return;
        }
        unsigned char echo[3] = {0, 0, 0};
        std::copy(bytes, bytes + std::min(size, 3), echo);
        echo[1] = static_cast<unsigned char>(echo[1] + 1);
        midi_out_.send(echo, std::min(size, 3));
    }
    void copy(int offset, int count) {
        const float gain = static_cast<float>(gain_.getValue());
        for (int i = offset; i < offset + count; ++i) audio_out_.getBuffer()[i] = audio_in_.getValue(i) * gain;
    }

private:
    TextInPin text_in_;
    TextOutPin text_out_;
    AudioInPin audio_in_;
    AudioOutPin audio_out_;
    IntInPin gain_;
    IntOutPin updates_;
    MidiInPin midi_in_;
    MidiOutPin midi_out_;
    BlobInPin blob_in_;
    BlobOutPin blob_out_;
    IntInPin sleep_;
    TextOutPin path_;
};

// Echo follows Text Out (through the callback); Echo Path is Echo resolved; writing Gain from
// the GUI reaches the DSP. Paints its background, and a line of the text colour on row 0.
class GuiModule : public MpGuiBase {
public:
    using MpGuiBase::MpGuiBase;
    static constexpr auto pins() {
        using gmpi::pin;
        return gmpi::pinTable(pin<&GuiModule::text_out_>("Text Out", "", &GuiModule::onTextOut),
                              pin<&GuiModule::echo_>("Echo"), pin<&GuiModule::gain_>("Gain", "1"),
                              pin<&GuiModule::echo_path_>("Echo Path"));
    }
    int32_t initializeGui() override {
        onTextOut();
        return MP_OK;
    }
    void onTextOut() {
        echo_.setValue(text_out_.getValue());
        echo_path_.setValue(guiResolvePath(u"sub\\file.txt"));
        if (text_out_.getValue() == u"got:gui") gain_.setValue(3);
        guiInvalidate();
    }
    int32_t paintDisplay(HDC dc) override {
        MpFontInfo font{};
        guiFontInfo("tty", &font);
        const int height = rect_[1] - rect_[0];
        const int width = rect_[3] - rect_[2];
        if (font.color_background >= 0) {
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(font.color_background));
            RECT all{0, 0, width + 1, height + 1};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        }
        HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(font.color));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, width, 0);
        SelectObject(dc, old);
        DeleteObject(pen);
        return MP_OK;
    }

private:
    TextGuiPin text_out_;
    TextGuiPin echo_;
    IntGuiPin gain_;
    TextGuiPin echo_path_;
};

}  // namespace

MP_REGISTER_DSP(Module, u"Vorlane Test V3")
MP_REGISTER_GUI(GuiModule, u"Vorlane Test V3")
