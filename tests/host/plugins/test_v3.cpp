// "Vorlane Test V3": a small version-3 module (DSP and drawing GUI) that uses every pin kind
// and host service, for the host's tests.
#include <algorithm>
#include <string>

#include "hostbind/v3/mp_sdk.h"

namespace {

using namespace gmpi;

const MpPinSpec kDspPins[] = {
    {"Text In", MP_PIN_TEXT, MP_IN, "hello"}, {"Text Out", MP_PIN_TEXT, MP_OUT, ""},
    {"Audio In", MP_PIN_AUDIO, MP_IN, "0"},   {"Audio Out", MP_PIN_AUDIO, MP_OUT, "0"},
    {"Gain", MP_PIN_INT, MP_IN, "1"},         {"Updates", MP_PIN_INT, MP_OUT, "0"},
    {"MIDI In", MP_PIN_MIDI, MP_IN, ""},      {"MIDI Out", MP_PIN_MIDI, MP_OUT, ""},
    {"Blob In", MP_PIN_BLOB, MP_IN, ""},      {"Blob Out", MP_PIN_BLOB, MP_OUT, ""},
    {"Sleep", MP_PIN_INT, MP_IN, "0"},        {"Path", MP_PIN_TEXT, MP_OUT, ""},
};

// Text Out = "got:" + Text In; Path = the resolved Text In; Updates counts pinsUpdated calls;
// Blob Out = Blob In reversed; MIDI Out echoes with data 1 raised by one; Audio Out = In x Gain.
class Module : public MpBase {
public:
    explicit Module(IMpUnknown* host) : MpBase(host) {
        initializePin(text_in_);
        initializePin(text_out_);
        initializePin(audio_in_);
        initializePin(audio_out_);
        initializePin(gain_);
        initializePin(updates_);
        initializePin(midi_in_);
        initializePin(midi_out_);
        initializePin(blob_in_);
        initializePin(blob_out_);
        initializePin(sleep_);
        initializePin(path_);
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

const MpPinSpec kGuiPins[] = {
    {"Text Out", MP_PIN_TEXT, MP_BOTH, ""},
    {"Echo", MP_PIN_TEXT, MP_BOTH, ""},
    {"Gain", MP_PIN_INT, MP_BOTH, "1"},
    {"Echo Path", MP_PIN_TEXT, MP_BOTH, ""},
};

// Echo follows Text Out (through the callback); Echo Path is Echo resolved; writing Gain from
// the GUI reaches the DSP. Paints its background, and a line of the text colour on row 0.
class ModuleGui : public MpGuiBase {
public:
    explicit ModuleGui(IMpUnknown* host) : MpGuiBase(host) {
        initializePin(text_out_, &ModuleGui::onTextOut);
        initializePin(echo_);
        initializePin(gain_);
        initializePin(echo_path_);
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

MP_REGISTER_DSP(Module, u"Vorlane Test V3", kDspPins)
MP_REGISTER_GUI(ModuleGui, u"Vorlane Test V3", kGuiPins)
