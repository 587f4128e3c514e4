// Processing side of "QZ Folder Recall": when `File Name` or `Default File` receives a value,
// resolves the name, falls back to the chosen default file when the result does not open,
// and sends the full path on `Full Path` when it changed.
#include "hostbind/v3/mp_sdk.h"
#include "modules/folder-recall/path_check.h"

namespace vorlane::folder_recall {
namespace {

using namespace gmpi;

class Module : public MpBase {
public:
    using MpBase::MpBase;
    static constexpr auto pins() {
        return gmpi::pinTable(gmpi::pin<&Module::file_name_>("File Name"),
                              gmpi::pin<&Module::default_file_>("Default File", "0"),
                              gmpi::pin<&Module::full_path_>("Full Path"));
    }

    void pinsUpdated() override {
        if (file_name_.isUpdated() || default_file_.isUpdated()) update();
    }

private:
    std::u16string resolve(const std::u16string& name) { return resolvedOrGiven(hostResolvePath(name), name); }

    void update() {
        std::u16string path = resolve(file_name_.getValue());
        if (!opensAsFile(path)) {
            if (const auto fallback = defaultFileName(default_file_.getValue())) path = resolve(*fallback);
        }
        // Peers hear of the path only when it changed.
        if (path != full_path_.getValue()) full_path_.setValue(path, blockPosition());
    }

    TextInPin file_name_;
    IntInPin default_file_;
    TextOutPin full_path_;
};

}  // namespace
}  // namespace vorlane::folder_recall

MP_REGISTER_DSP(vorlane::folder_recall::Module, u"QZ Folder Recall")
