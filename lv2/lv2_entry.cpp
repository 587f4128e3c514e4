// The bundle's binary: the one exported entry point, lv2_descriptor, and the trampolines from
// the LV2 calls to the plug-in objects. No exception crosses into the LV2 host: instantiate
// answers null (with the reason on standard error) when the plug-in cannot be made.
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "lv2/effect_plugin.h"
#include "lv2/port_table.h"

namespace vorlane::lv2 {

namespace {

// Engine blocks are as long as the host's longest run call, or this when it does not say.
constexpr int kDefaultMaxBlock = 8192;

int maxBlockLength(const LV2_Feature* const* features) {
    const LV2_URID_Map* map = nullptr;
    const LV2_Options_Option* options = nullptr;
    for (const LV2_Feature* const* feature = features; feature != nullptr && *feature != nullptr; ++feature) {
        if (std::strcmp((*feature)->URI, LV2_URID__map) == 0) map = static_cast<const LV2_URID_Map*>((*feature)->data);
        if (std::strcmp((*feature)->URI, LV2_OPTIONS__options) == 0)
            options = static_cast<const LV2_Options_Option*>((*feature)->data);
    }
    if (map == nullptr || options == nullptr) return kDefaultMaxBlock;
    const LV2_URID max_block = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID atom_int = map->map(map->handle, "http://lv2plug.in/ns/ext/atom#Int");
    for (const LV2_Options_Option* option = options; option->key != 0; ++option)
        if (option->key == max_block && option->type == atom_int && option->value != nullptr) {
            const int32_t length = *static_cast<const int32_t*>(option->value);
            if (length > 0) return length;
        }
    return kDefaultMaxBlock;
}

std::string bundleFolder(const char* bundle_path) {
    std::string folder = bundle_path != nullptr ? bundle_path : "";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

LV2_Handle instantiateEffect(const LV2_Descriptor* descriptor, double rate, const char* bundle_path,
                             const LV2_Feature* const* features) {
    const std::string uri = descriptor->URI;
    const WrappedModule* module = findWrappedModule(uri.substr(std::strlen(kUriBase)));
    if (module == nullptr) return nullptr;
    try {
        return new EffectPlugin(*module, rate, bundleFolder(bundle_path), maxBlockLength(features));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane.lv2: %s: %s\n", module->key, error.what());
    } catch (...) {
        std::fprintf(stderr, "vorlane.lv2: %s: cannot be made\n", module->key);
    }
    return nullptr;
}

EffectPlugin& effect(LV2_Handle handle) { return *static_cast<EffectPlugin*>(handle); }

void connectEffect(LV2_Handle handle, uint32_t port, void* data) { effect(handle).connectPort(port, data); }

void activateEffect(LV2_Handle handle) {
    try {
        effect(handle).activate();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane.lv2: activate: %s\n", error.what());
    }
}

void runEffect(LV2_Handle handle, uint32_t samples) { effect(handle).run(samples); }

void cleanupEffect(LV2_Handle handle) { delete static_cast<EffectPlugin*>(handle); }

// One descriptor per plug-in, their URIs kept alive with them.
struct Descriptors {
    std::vector<std::string> uris;
    std::vector<LV2_Descriptor> all;
    Descriptors() {
        for (const WrappedModule& module : wrappedModules()) uris.push_back(std::string(kUriBase) + module.key);
        for (const std::string& uri : uris)
            all.push_back({uri.c_str(), instantiateEffect, connectEffect, activateEffect, runEffect, nullptr,
                           cleanupEffect, nullptr});
    }
};

}  // namespace

const LV2_Descriptor* descriptorAt(uint32_t index) {
    static const Descriptors descriptors;
    return index < descriptors.all.size() ? &descriptors.all[index] : nullptr;
}

}  // namespace vorlane::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return vorlane::lv2::descriptorAt(index);
}
