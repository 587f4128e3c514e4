#pragma once
// A silent output often has a plain cause: a module on its way whose gain or level input stays at
// 0 (as "QZ-DIST5" has by default). The host can tell when that input is neither wired nor sent
// an event, and names the instance.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/api/host.h"

namespace vorlane::host {

// Inputs that receive events during the render, as (instance, pin index).
using EventTargets = std::set<std::pair<const Instance*, int>>;

// One text per instance upstream of `output` (itself included) that a gain or level input held
// at a static 0 silences: `instance "d" (QZ-DIST5) holds "Gain" and "Level" at 0 (unwired, no
// event), which silences its output`.
std::vector<std::string> silenceCauses(Host& host, const PinRef& output, const EventTargets& events);

}  // namespace vorlane::host
