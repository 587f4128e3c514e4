/*
 * Turns aspects into words for a report and collects findings in the order they were added.
 */
#include "host/check/check_findings.h"

namespace vorlane::host::check {

const char* aspectName(Aspect aspect) {
    switch (aspect) {
        case Aspect::Description: return "description";
        case Aspect::Life: return "life";
        case Aspect::Input: return "input";
        case Aspect::Output: return "output";
        case Aspect::AudioThread: return "audio thread";
        case Aspect::Determinism: return "determinism";
        case Aspect::Sleep: return "sleep";
    }
    return "?";
}

void Findings::add(Aspect aspect, std::string text, const std::string& key) {
    // insert reports false for a key seen before, which drops the repeat; findings without a key
    // are kept every time.
    if (!key.empty() && !keys_.insert(key).second) return;
    findings_.push_back({aspect, std::move(text)});
}

}  // namespace vorlane::host::check
