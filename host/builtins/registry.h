#pragma once
// The host's own modules, usable as instances without a plug-in file. Each lives in one file
// of this folder that defines its module description, its patch checks and its instances;
// the registry lists them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/engine/instance.h"
#include "host/pins/pin_value.h"

namespace vorlane::host {

struct BuiltinModule {
    ModuleInfo info;  // version 0, no file
    // Checks the pin values a patch gives one instance (already converted for their pins);
    // throws HostError naming the instance and the pin.
    std::function<void(const std::string& instance, const std::map<std::string, PinValue>& pins)> check_patch_pins;
    std::function<std::unique_ptr<Instance>(EngineServices& engine, const std::string& instance)> make;
};

// Every built-in, in the order `vorlane list` shows them.
const std::vector<const BuiltinModule*>& builtinModules();
// The built-in of that name, or null.
const BuiltinModule* findBuiltin(const std::string& module);
std::vector<std::string> builtinNames();

// One per file.
const BuiltinModule& signalModule();
const BuiltinModule& wavInModule();
const BuiltinModule& midiFileModule();
const BuiltinModule& midiVoiceModule();
const BuiltinModule& midiControlsModule();
const BuiltinModule& envelopeModule();
const BuiltinModule& rampModule();

}  // namespace vorlane::host
