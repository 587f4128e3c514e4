/*
 * Keeps one fixed table of the built-in modules, which both the lookup by name and the list of
 * names walk, so an entry added there reaches both.
 */
#include "host/builtins/registry.h"

namespace vorlane::host {

const std::vector<const BuiltinModule*>& builtinModules() {
    // Filled on the first call, so it does not depend on the order in which source files
    // initialise their statics.
    static const std::vector<const BuiltinModule*> kAll{&signalModule(),    &wavInModule(),        &midiFileModule(),
                                                        &midiVoiceModule(), &midiControlsModule(), &envelopeModule(),
                                                        &rampModule()};
    return kAll;
}

// Matches the whole name, case included; an unknown name gives null, and the caller does not own
// the result.
const BuiltinModule* findBuiltin(const std::string& module) {
    for (const BuiltinModule* builtin : builtinModules())
        if (builtin->info.name == module) return builtin;
    return nullptr;
}

std::vector<std::string> builtinNames() {
    std::vector<std::string> names;
    for (const BuiltinModule* builtin : builtinModules()) names.push_back(builtin->info.name);
    return names;
}

}  // namespace vorlane::host
