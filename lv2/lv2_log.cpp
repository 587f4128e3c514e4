/*
 * Chooses once, at construction, where messages go: to the host's log when the host offers both
 * that and the URID map, otherwise to standard error. The look-up accepts a null feature list.
 */
#include "lv2/lv2_log.h"

#include <cstdio>
#include <cstring>

namespace vorlane::lv2 {

const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* at = features; at != nullptr && *at != nullptr; ++at)
        if (std::strcmp((*at)->URI, uri) == 0) return (*at)->data;
    return nullptr;
}

Lv2Log::Lv2Log(const char* who, const LV2_Feature* const* features) : who_(who) {
    const auto* log = static_cast<const LV2_Log_Log*>(findFeature(features, LV2_LOG__log));
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    if (log == nullptr || map == nullptr) return;
    log_ = log;
    error_ = map->map(map->handle, LV2_LOG__Error);
    warning_ = map->map(map->handle, LV2_LOG__Warning);
}

void Lv2Log::tell(LV2_URID type, const char* mark, const std::string& text) const {
    // The host learns the kind of message from `type`, so the mark is needed only on standard
    // error.
    if (log_ != nullptr)
        log_->printf(log_->handle, type, "vorlane.lv2: %s: %s\n", who_, text.c_str());
    else
        std::fprintf(stderr, "vorlane.lv2: %s: %s%s\n", who_, mark, text.c_str());
}

}  // namespace vorlane::lv2
