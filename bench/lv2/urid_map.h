#pragma once
// The URID map the benchmarks hand the plug-ins they run through lilv.
#include <lv2/urid/urid.h>

#include <map>
#include <string>

namespace vorlane::bench {

class UridMap {
public:
    LV2_URID map(const char* uri) {
        return ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1)).first->second;
    }
    static LV2_URID callback(LV2_URID_Map_Handle handle, const char* uri) {
        return static_cast<UridMap*>(handle)->map(uri);
    }

private:
    std::map<std::string, LV2_URID> ids_;
};

}  // namespace vorlane::bench
