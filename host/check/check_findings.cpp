/*
 * Collects findings in the order they are added, keeping only the first of each key, and gives
 * each aspect a printable name.
 */
#include "host/check/check_findings.h"

namespace vorlane::host::check {

const char* aspectName(Aspect aspect) {
    switch (aspect) {
        case Aspect::kDescription: return "description";
        case Aspect::kLife: return "life";
        case Aspect::kInput: return "input";
        case Aspect::kOutput: return "output";
        case Aspect::kAudioThread: return "audio thread";
        case Aspect::kDeterminism: return "determinism";
        case Aspect::kSleep: return "sleep";
    }
    return "?";
}

void Findings::add(Aspect aspect, std::string text, const std::string& key) {
    // An empty key is not stored, so findings without one are all kept.
    if (!key.empty() && !keys_.insert(key).second) return;
    findings_.push_back({aspect, std::move(text)});
}

}  // namespace vorlane::host::check
