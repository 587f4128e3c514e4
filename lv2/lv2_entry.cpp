// The bundle's binary: the one exported entry point, lv2_descriptor, and the trampolines from
// the LV2 calls to the plug-in objects. No exception crosses into the LV2 host: instantiate
// answers null (with the reason through the host's log, lv2_log.h) when the plug-in cannot be
// made, activate reports its failure on standard error, and run catches inside the plug-in
// objects (run_failure.h).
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
#include "lv2/lv2_log.h"
#include "lv2/patch_player.h"
#include "lv2/port_table.h"
#include "lv2/synth_plugin.h"

namespace vorlane::lv2 {

namespace {

// Engine blocks are as long as the host's longest run call, or this when it does not say.
constexpr int kDefaultMaxBlock = 8192;

// Finds the longest run call the host announces. It needs the URID map, to recognise the option's
// key and type, as well as the options themselves; without either the default applies.
int maxBlockLength(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
    if (map == nullptr || options == nullptr) return kDefaultMaxBlock;
    const LV2_URID max_block = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID atom_int = map->map(map->handle, "http://lv2plug.in/ns/ext/atom#Int");
    // The array ends at key 0. A value is read as an int32_t only when its type is atom:Int, and a
    // length of zero or less is passed over, so the engine gets a positive block size.
    for (const LV2_Options_Option* option = options; option->key != 0; ++option)
        if (option->key == max_block && option->type == atom_int && option->value != nullptr) {
            const int32_t length = *static_cast<const int32_t*>(option->value);
            if (length > 0) return length;
        }
    return kDefaultMaxBlock;
}

// Strips trailing slashes, so "/fx.lv2//" becomes "/fx.lv2", but keeps a lone "/". A null path
// gives an empty string.
std::string bundleFolder(const char* bundle_path) {
    std::string folder = bundle_path != nullptr ? bundle_path : "";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The key is what follows kUriBase in the URI, as Descriptors joins them. The URI must be at least
// as long as that base, since substr would otherwise throw outside the try.
LV2_Handle instantiateEffect(const LV2_Descriptor* descriptor, double rate, const char* bundle_path,
                             const LV2_Feature* const* features) {
    const std::string uri = descriptor->URI;
    const WrappedModule* module = findWrappedModule(uri.substr(std::strlen(kUriBase)));
    if (module == nullptr) return nullptr;
    const Lv2Log log(module->key, features);
    try {
        // The path and the block length are worked out inside the try too, so a failed allocation
        // there also ends in null. The host holds the object until it calls cleanup.
        return new EffectPlugin(*module, rate, bundleFolder(bundle_path), maxBlockLength(features));
    } catch (const std::exception& error) {
        log.error(error.what());
    } catch (...) {
        log.error("cannot be made");
    }
    return nullptr;
}

// The handle carries no type, so each descriptor must pair its instantiate with functions that
// cast to the same class.
EffectPlugin& effect(LV2_Handle handle) { return *static_cast<EffectPlugin*>(handle); }

void connectEffect(LV2_Handle handle, uint32_t port, void* data) { effect(handle).connectPort(port, data); }

// LV2's activate returns nothing, so the host is not told of a failure and may still call run.
void activateEffect(LV2_Handle handle) {
    try {
        effect(handle).activate();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane.lv2: activate: %s\n", error.what());
    }
}

void runEffect(LV2_Handle handle, uint32_t samples) { effect(handle).run(samples); }

void cleanupEffect(LV2_Handle handle) { delete static_cast<EffectPlugin*>(handle); }

// A single descriptor leads here, so the URI needs no look-up.
LV2_Handle instantiateSynth(const LV2_Descriptor*, double rate, const char* bundle_path,
                            const LV2_Feature* const* features) {
    const Lv2Log log(kSynthKey, features);
    try {
        return new SynthPlugin(rate, bundleFolder(bundle_path), maxBlockLength(features), features);
    } catch (const std::exception& error) {
        log.error(error.what());
    } catch (...) {
        log.error("cannot be made");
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

// The host calls this outside its audio thread; answers given to `respond` come back through
// workResponseSynth in the run context.
LV2_Worker_Status workSynth(LV2_Handle handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle to,
                            uint32_t size, const void* data) {
    return synth(handle).work(respond, to, size, data);
}

LV2_Worker_Status workResponseSynth(LV2_Handle handle, uint32_t size, const void* data) {
    return synth(handle).workResponse(size, data);
}

// The host keeps using the returned pointer, so the table is static. Its null last entry means
// that there is no end_run callback.
const void* synthExtension(const char* uri) {
    static const LV2_Worker_Interface kWorker{workSynth, workResponseSynth, nullptr};
    return std::strcmp(uri, LV2_WORKER__interface) == 0 ? &kWorker : nullptr;
}

// Serves both player descriptors: the URI's tail after kUriBase tells the two apart and picks the
// name used in the log.
LV2_Handle instantiatePlayer(const LV2_Descriptor* descriptor, double rate, const char* bundle_path,
                             const LV2_Feature* const* features) {
    const bool effect = std::strcmp(descriptor->URI + std::strlen(kUriBase), kPlayerFxKey) == 0;
    const Lv2Log log(effect ? kPlayerFxKey : kPlayerKey, features);
    try {
        return new PatchPlayer(effect, rate, bundleFolder(bundle_path), maxBlockLength(features), features);
    } catch (const std::exception& error) {
        log.error(error.what());
    } catch (...) {
        log.error("cannot be made");
    }
    return nullptr;
}

PatchPlayer& player(LV2_Handle handle) { return *static_cast<PatchPlayer*>(handle); }
void connectPlayer(LV2_Handle handle, uint32_t port, void* data) { player(handle).connectPort(port, data); }
// Nothing is rebuilt here, so the player stays as it was when a host activates it again, unlike an
// effect, which then gets a fresh engine.
void activatePlayer(LV2_Handle) {}
void runPlayer(LV2_Handle handle, uint32_t samples) { player(handle).run(samples); }
void cleanupPlayer(LV2_Handle handle) { delete static_cast<PatchPlayer*>(handle); }

LV2_Worker_Status workPlayer(LV2_Handle handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle to,
                             uint32_t size, const void* data) {
    return player(handle).work(respond, to, size, data);
}
LV2_Worker_Status workResponsePlayer(LV2_Handle handle, uint32_t size, const void* data) {
    return player(handle).workResponse(size, data);
}
LV2_State_Status savePlayer(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t flags,
                            const LV2_Feature* const* features) {
    return player(handle).save(store, state, flags, features);
}
LV2_State_Status restorePlayer(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                               uint32_t flags, const LV2_Feature* const* features) {
    return player(handle).restore(retrieve, state, flags, features);
}

// Besides the worker, a player offers the state interface, through which a host saves and restores
// it with a session.
const void* playerExtension(const char* uri) {
    static const LV2_Worker_Interface kWorker{workPlayer, workResponsePlayer, nullptr};
    static const LV2_State_Interface kState{savePlayer, restorePlayer};
    if (std::strcmp(uri, LV2_WORKER__interface) == 0) return &kWorker;
    if (std::strcmp(uri, LV2_STATE__interface) == 0) return &kState;
    return nullptr;
}

// One descriptor per plug-in, their URIs kept alive with them.
struct Descriptors {
    std::vector<std::string> uris;
    // Kept apart from uris so that the effect loop can take everything after the first entry.
    std::vector<std::string> players;
    std::vector<LV2_Descriptor> all;
    // The descriptors hold bare c_str() pointers, so each vector of URIs is filled before a
    // pointer is taken from it: a later push_back could move the strings and leave the pointers
    // dangling.
    Descriptors() {
        uris.push_back(std::string(kUriBase) + kSynthKey);
        for (const WrappedModule& module : wrappedModules()) uris.push_back(std::string(kUriBase) + module.key);
        all.push_back({uris.front().c_str(), instantiateSynth, connectSynth, activateSynth, runSynth, nullptr,
                       cleanupSynth, synthExtension});
        // Entry 0 is the synth. The null after runEffect is the deactivate slot: an effect notices
        // a restart in activate(), by its engine having started already.
        for (std::size_t i = 1; i < uris.size(); ++i)
            all.push_back({uris[i].c_str(), instantiateEffect, connectEffect, activateEffect, runEffect, nullptr,
                           cleanupEffect, nullptr});
        for (const char* key : {kPlayerKey, kPlayerFxKey}) players.push_back(std::string(kUriBase) + key);
        for (const std::string& uri : players)
            all.push_back({uri.c_str(), instantiatePlayer, connectPlayer, activatePlayer, runPlayer, nullptr,
                           cleanupPlayer, playerExtension});
    }
};

}  // namespace

// Built on the first call and kept, so the returned pointers stay valid. With four modules, index
// 0 is the synth, 1 to 4 are the effects, 5 and 6 the players, and 7 answers null, which ends the
// host's enumeration.
const LV2_Descriptor* descriptorAt(uint32_t index) {
    static const Descriptors kDescriptors;
    return index < kDescriptors.all.size() ? &kDescriptors.all[index] : nullptr;
}

}  // namespace vorlane::lv2

// LV2_SYMBOL_EXPORT gives C linkage and default visibility.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return vorlane::lv2::descriptorAt(index); }
