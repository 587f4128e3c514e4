#pragma once
// Problems told to the LV2 host through its log feature (log:log), as log:Error and
// log:Warning, so that a DAW shows them; without the feature they go to standard error. Every
// line starts with "vorlane.lv2: " and the plug-in's name. Telling formats into a fixed buffer
// and allocates nothing itself, but what the host's log does with it is the host's affair:
// call it off the audio thread.
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

#include <string>

namespace vorlane::lv2 {

class Lv2Log {
public:
    // `who` names the plug-in ("synth", "patch"); it must outlive this object.
    Lv2Log(const char* who, const LV2_Feature* const* features);

    void error(const std::string& text) const { tell(error_, "", text); }
    void warning(const std::string& text) const { tell(warning_, "warning: ", text); }

private:
    // `mark` tells a warning from an error on standard error.
    void tell(LV2_URID type, const char* mark, const std::string& text) const;

    const char* who_;
    const LV2_Log_Log* log_ = nullptr;
    LV2_URID error_ = 0;
    LV2_URID warning_ = 0;
};

// The data of the feature `uri` among `features`, null when the host does not offer it.
const void* findFeature(const LV2_Feature* const* features, const char* uri);

}  // namespace vorlane::lv2
