// "Vorlane Test V2": a small version-2 module that uses every host service, for the host's
// tests. It reports what it sees to its panel as tagged blocks:
//   "stat" {pin, status, clock low 32 bits, pinValueNow(pin)} on each status change
//   "proc" {start offset, count, clock low 32 bits, denormals flushed?} on each process call
//   "tabl" {new?, table[0]}                                     at open
#include <cstring>
#include <stdexcept>
#include <string>

#include "hostbind/v2/SEGUI_base.h"
#include "hostbind/v2/se_pins.h"

namespace {

// The module's pin changes choose its process routine and update its outputs, and the panel side
// counts the tagged blocks it is sent. open() installs the copy routine before a process call can
// arrive; after that, a change on Mode swaps the routine for one that copies, falls silent or
// throws. The panel asks for a repaint only on a "stat" block. The enumerators serve as pin
// numbers, so they must keep the order of the rows in pins().
enum Pin { kIn, kOut, kGain, kMode, kText, kLevelOut, kNameOut, kFile, kPanelOnly, kPinCount };

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin;
        // File carries IO_FILENAME while Text does not. The render tests rely on that: a relative
        // name on File is resolved against the patch folder, and the same string on Text is left
        // alone.
        return se_kit::pinTable(
            pin<&Module::in_>("In", "0", ""), pin<&Module::out_>("Out", "0", ""), pin<&Module::gain_>("Gain", "1", ""),
            pin<&Module::mode_>("Mode", "0", "copy=0,sleep=1,throw=2"), pin<&Module::text_>("Text", "hello", ""),
            pin<&Module::level_out_>("Level out", "0", ""), pin<&Module::name_out_>("Name out", "", ""),
            pin<&Module::file_>("File", "", "wav", IO_FILENAME),
            se_kit::panelPin<Module>(DR_IN, DT_FLOAT, "Val from DSP", "", "", IO_PANEL_LINK | IO_PANEL_ONLY));
    }

    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::copy);
        const int is_new = allocateSharedTable(&table_, 16, "vorlane-test-table", -1.0f);
        // Every open that gets a table adds one to element 0 before reporting it. Modules handed
        // the same memory therefore see the number climb: if it starts at 0, the first reports 1
        // and the second 2.
        if (table_ != nullptr) table_[0] += 1.0f;
        const float report[2] = {static_cast<float>(is_new), table_ != nullptr ? table_[0] : -1.0f};
        sendToPanel(sizeof report, fourcc("tabl"), report);
    }

    void onPinStatusChange(int pin) override {
        const int32_t report[4] = {pin, pinStatus(pin), static_cast<int32_t>(sampleClock()), 0};
        int32_t copy[4];
        std::memcpy(copy, report, sizeof copy);
        // The last slot carries a float's bit pattern inside an integer block, so it is copied
        // with memcpy; a cast would turn a gain of 0.5 into 0.
        const float now = pinValueNow(pin);
        std::memcpy(&copy[3], &now, sizeof now);
        sendToPanel(sizeof copy, fourcc("stat"), copy);
        // Out runs only while In runs. Any other status on In is passed on as a one-off change.
        if (pin == kIn) transmitPinStatus(kOut, pinStatus(kIn) == ST_RUN ? ST_RUN : ST_ONE_OFF, sampleClock());
        if (pin == kGain) {
            level_out_ = gain_ * 2.0f;
            transmitPinStatus(kLevelOut, ST_ONE_OFF, sampleClock());
        }
        if (pin == kText) {
            // name_out_ gets a bare pointer, so the text lives in a member that outlasts this
            // call. The assignment may move the buffer, which is why the pointer is taken again
            // each time.
            name_ = std::string("got:") + std::string(text_.view());
            name_out_.text = name_.data();
            transmitPinStatus(kNameOut, ST_ONE_OFF, sampleClock());
        }
        if (pin == kMode) {
            // Values other than 1 and 2 fall back to copying.
            if (mode_ == 1)
                setProcessRoutine(&Module::sleep);
            else if (mode_ == 2)
                setProcessRoutine(&Module::fault);
            else
                setProcessRoutine(&Module::copy);
        }
    }

    void copy(int start, int count) {
        report(start, count);
        for (int i = start; i < start + count; ++i) out_[i] = in_[i] * gain_;
    }
    void sleep(int start, int count) {
        report(start, count);
        // Silence is written before sleep is requested, so this block does not leave old samples
        // in the output.
        for (int i = start; i < start + count; ++i) out_[i] = 0.0f;
        requestSleep();
    }
    void fault(int, int) { throw std::runtime_error("a module fault"); }

private:
    void report(int start, int count) {
        volatile float tiny = 1e-30f;
        const float product = tiny * tiny;  // a denormal, or 0 when the thread flushes them
        const int32_t values[4] = {start, count, static_cast<int32_t>(sampleClock()), product == 0.0f ? 1 : 0};
        sendToPanel(sizeof values, fourcc("proc"), values);
    }

    se_kit::AudioIn in_;
    se_kit::AudioOut out_;
    se_kit::FloatIn gain_;
    se_kit::EnumIn mode_;
    se_kit::TextIn text_;
    se_kit::TextIn file_;
    se_kit::FloatOut level_out_;
    se_kit::TextOut name_out_;
    std::string name_;
    // Null until open() runs, and still null if no table was handed out, so it is tested before
    // use.
    float* table_ = nullptr;
};

// Counts what arrives and paints a fixed picture: background from the host's font record,
// one line in the text colour along row 1, and the number of messages received as text.
class GuiModule : public SEGUI_base {
public:
    GuiModule(seGuiCallback callback, void* host_handle) : SEGUI_base(callback, host_handle) {}
    void receiveFromDsp(int32_t tag, int, const void*) override {
        ++received_;
        last_tag_ = tag;
        if (tag == fourcc("stat")) callHost(SE_PANEL_REPAINT);
    }
    void paint(HDC dc, SEWndInfo* info) override {
        SEFontInfo font{};
        HFONT host_font = fontInfo(info->context_handle, "tty", &font);
        if (font.color_background >= 0) {
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(font.color_background));
            // FillRect leaves out the right and bottom edges, hence the extra one: a width of 60
            // fills columns 0 to 60.
            RECT all{0, 0, info->width + 1, info->height + 1};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        }
        HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(font.color));
        HGDIOBJ old_pen = SelectObject(dc, pen);
        MoveToEx(dc, 0, 1, nullptr);
        LineTo(dc, info->width, 1);
        HGDIOBJ old_font = SelectObject(dc, host_font);
        const std::string count = std::to_string(received_);
        TextOutA(dc, 2, 4, count.c_str(), static_cast<int>(count.size()));
        // The old objects go back first, because a pen must not be deleted while selected. The
        // font came from the host and is not deleted here.
        SelectObject(dc, old_font);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }

private:
    int received_ = 0;
    int32_t last_tag_ = 0;
};

// Adding a pin to the enum or to the table alone stops the build here.
static_assert(se_kit::pinNamed(Module::pins(), kPanelOnly, "Val from DSP") && Module::pins().size() == kPinCount);

}  // namespace

SE_DECLARE_MODULE_WITH_PANEL(Module, GuiModule, "Vorlane Test V2", "Vorlane Test V2 v1.0")
