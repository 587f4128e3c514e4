#include "host/patch/patch_build.h"

#include <map>

#include "host/builtins/registry.h"
#include "host/patch/patch_values.h"

namespace vorlane::host {

void buildPatch(const Patch& patch, Host& host) {
    for (const PatchModule& module : patch.modules) host.add(module.name, module.module);
    for (const auto& [from, to] : patch.connections) host.connect(from, to);
    const auto warn = [&host](const std::string& text) { host.engine().warn(text); };
    for (const PatchModule& module : patch.modules) {
        std::map<std::string, PinValue> given;
        for (const auto& [pin_name, value] : module.pins.items()) {
            const std::string reference = module.name + "." + pin_name;
            const PinRef pin = host.pin(reference);
            given[pin_name] = pinValueFromJson(value, *pin.info, "pin \"" + reference + "\"", patch.folder, warn);
        }
        if (const BuiltinModule* builtin = findBuiltin(module.module); builtin && builtin->check_patch_pins)
            builtin->check_patch_pins(module.name, given);
        for (const auto& [pin_name, value] : given) host.set(module.name + "." + pin_name, value);
    }
    for (std::size_t i = 0; i < patch.events.size(); ++i) {
        const PatchEvent& event = patch.events[i];
        const std::string where = "events[" + std::to_string(i) + "] (" + event.pin + ")";
        const PinRef pin = host.pin(event.pin);
        host.at(patch.sampleAt(event.time), event.pin,
                pinValueFromJson(event.value, *pin.info, where, patch.folder, warn));
    }
}

}  // namespace vorlane::host
