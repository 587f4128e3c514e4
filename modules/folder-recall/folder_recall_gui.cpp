// GUI side of "QZ Folder Recall": the same resolution on its own pins when it starts and when
// a file name or default choice arrives, plus two linked text pins that copy each other.
#include "hostbind/v3/mp_sdk.h"
#include "modules/folder-recall/path_check.h"

namespace vorlane::folder_recall {
namespace {

using namespace gmpi;

class GuiModule : public MpGuiBase {
public:
    using MpGuiBase::MpGuiBase;
    static constexpr auto pins() {
        using gmpi::pin;
        return gmpi::pinTable(
            pin<&GuiModule::file_name_>("File Name"), pin<&GuiModule::default_file_>("Default File", "0"),
            pin<&GuiModule::link_a_>("Link A", "", &GuiModule::onLinkA),
            pin<&GuiModule::link_b_>("Link B", "", &GuiModule::onLinkB), pin<&GuiModule::full_path_>("Full Path"),
            pin<&GuiModule::file_name_in_>("File Name In", "", &GuiModule::onFileNameIn),
            pin<&GuiModule::file_name_echo_>("File Name Echo"),
            pin<&GuiModule::default_file_in_>("Default File In", "0", &GuiModule::onDefaultFileIn));
    }

    // Starts from the stored File Name, so update() also copies that name over File Name In and
    // File Name Echo.
    int32_t initializeGui() override {
        update();
        return MP_OK;
    }

    // The two links cannot loop: a write to B may bring onLinkB, which finds A already equal and
    // writes nothing.
    void onLinkA() { assign(link_b_, link_a_.getValue()); }
    void onLinkB() { assign(link_a_, link_b_.getValue()); }

    void onFileNameIn() {
        const std::u16string name = file_name_in_.getValue();
        // File Name is written before update() runs, because update() reads that pin and copies it
        // back over File Name In; in the other order the old name would replace the new one.
        assign(file_name_, name);
        assign(file_name_echo_, name);
        update();
    }

    void onDefaultFileIn() {
        // The choice counts only while the current name does not open; otherwise update() ends
        // with the same path.
        assign(default_file_, default_file_in_.getValue());
        update();
    }

private:
    // A pin is written, and so sent, only when its value changes.
    template <class Pin, class Value>
    static void assign(Pin& pin, const Value& value) {
        if (pin.getValue() != value) pin.setValue(value);
    }

    std::u16string resolve(const std::u16string& name) { return resolvedOrGiven(guiResolvePath(name), name); }

    void update() {
        const std::u16string name = file_name_.getValue();
        assign(file_name_echo_, name);
        assign(file_name_in_, name);
        std::u16string path = resolve(name);
        if (!opensAsFile(path)) {
            // The fallback replaces the name on the three name pins as well, so the failed name is
            // not kept: choice 1 leaves them all at QZDATAS\QzTonecaster.exe. A choice such as 3
            // gives no fallback, and the path that did not open goes to Full Path.
            if (const auto fallback = defaultFileName(default_file_.getValue())) {
                path = resolve(*fallback);
                assign(file_name_echo_, *fallback);
                assign(file_name_, *fallback);
                assign(file_name_in_, *fallback);
            }
        }
        assign(full_path_, path);
    }

    TextGuiPin file_name_;
    IntGuiPin default_file_;
    TextGuiPin link_a_;
    TextGuiPin link_b_;
    TextGuiPin full_path_;
    TextGuiPin file_name_in_;
    TextGuiPin file_name_echo_;
    IntGuiPin default_file_in_;
};

}  // namespace
}  // namespace vorlane::folder_recall

MP_REGISTER_GUI(vorlane::folder_recall::GuiModule, u"QZ Folder Recall")
