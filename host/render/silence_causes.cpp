#include "host/render/silence_causes.h"

#include <algorithm>

namespace vorlane::host {

namespace {

// Modules whose output is the product of these inputs and the signal: any one at 0 silences it.
struct ScalingPins {
    const char* module;
    std::vector<const char*> pins;
};

const ScalingPins kScalingPins[] = {
    {"QZ-DIST5", {"Gain", "Level"}},
    {"QZ MM", {"Val"}},
    {"signal", {"Level"}},
};

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
    return text;
}

}  // namespace

std::vector<std::string> silenceCauses(Host& host, const PinRef& output, const EventTargets& events) {
    // Every instance the output depends on, through the wires, nearest first.
    std::vector<Instance*> upstream{output.instance};
    for (std::size_t i = 0; i < upstream.size(); ++i)
        for (const Wire& wire : host.engine().wires())
            if (wire.to == upstream[i] && std::find(upstream.begin(), upstream.end(), wire.from) == upstream.end())
                upstream.push_back(wire.from);
    std::vector<std::string> causes;
    for (Instance* instance : upstream)
        for (const ScalingPins& scaling : kScalingPins) {
            if (instance->info().name != scaling.module) continue;
            std::vector<std::string> zero;
            for (const char* name : scaling.pins) {
                const PinInfo* pin = instance->info().findPin(name);
                if (pin == nullptr) continue;
                const auto& state = instance->pin(pin->index);
                if (!state.connected && state.value.number == 0.0 && events.count({instance, pin->index}) == 0)
                    zero.push_back(name);
            }
            if (!zero.empty())
                causes.push_back("instance \"" + instance->name() + "\" (" + scaling.module + ") holds " +
                                 joined(zero) + " at 0 (unwired, no event), which silences its output");
        }
    return causes;
}

}  // namespace vorlane::host
