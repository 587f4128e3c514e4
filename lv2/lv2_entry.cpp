// The bundle's binary: the one exported entry point, lv2_descriptor, and the trampolines from
// the LV2 calls to the plug-in objects. No exception crosses into the LV2 host: instantiate
// answers null (with the reason on standard error) when the plug-in cannot be made, activate
// reports its failure the same way, and run catches inside the plug-in objects (run_failure.h).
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
#include "lv2/synth_plugin.h"

namespace vorlane::lv2 {

namespace {

// Engine blocks are as long as the host's longest run call, or this when it does not say.
constexpr int kDefaultMaxBlock = 8192;

const void* feature(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* at = features; at != nullptr && *at != nullptr; ++at)
        if (std::strcmp((*at)->URI, uri) == 0) return (*at)->data;
    return nullptr;
}

int maxBlockLength(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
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

LV2_Handle instantiateSynth(const LV2_Descriptor*, double rate, const char* bundle_path,
                            const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    if (map == nullptr) {
        std::fprintf(stderr, "vorlane.lv2: synth: the host offers no URID map\n");
        return nullptr;
    }
    try {
        return new SynthPlugin(rate, bundleFolder(bundle_path), maxBlockLength(features), *map);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane.lv2: synth: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "vorlane.lv2: synth: cannot be made\n");
    }
    return nullptr;
}

SynthPlugin& synth(LV2_Handle handle) { return *static_cast<SynthPlugin*>(handle); }
void connectSynth(LV2_Handle handle, uint32_t port, void* data) { synth(handle).connectPort(port, data); }
void activateSynth(LV2_Handle handle) {
    try {
        synth(handle).activate();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane.lv2: activate: %s\n", error.what());
    }
}
void runSynth(LV2_Handle handle, uint32_t samples) { synth(handle).run(samples); }
void cleanupSynth(LV2_Handle handle) { delete static_cast<SynthPlugin*>(handle); }

// One descriptor per plug-in, their URIs kept alive with them.
struct Descriptors {
    std::vector<std::string> uris;
    std::vector<LV2_Descriptor> all;
    Descriptors() {
        uris.push_back(std::string(kUriBase) + kSynthKey);
        for (const WrappedModule& module : wrappedModules()) uris.push_back(std::string(kUriBase) + module.key);
        all.push_back({uris.front().c_str(), instantiateSynth, connectSynth, activateSynth, runSynth, nullptr,
                       cleanupSynth, nullptr});
        for (std::size_t i = 1; i < uris.size(); ++i)
            all.push_back({uris[i].c_str(), instantiateEffect, connectEffect, activateEffect, runEffect, nullptr,
                           cleanupEffect, nullptr});
    }
};

}  // namespace

const LV2_Descriptor* descriptorAt(uint32_t index) {
    static const Descriptors kDescriptors;
    return index < kDescriptors.all.size() ? &kDescriptors.all[index] : nullptr;
}

}  // namespace vorlane::lv2

// LV2_SYMBOL_EXPORT gives C linkage and default visibility.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return vorlane::lv2::descriptorAt(index); }
