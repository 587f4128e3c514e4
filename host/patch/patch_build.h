#pragma once
// A patch becomes a host: instances, first values, wires and events. Built-in modules check
// the values the patch gives them (registry.h); every problem throws HostError naming it.
#include "host/api/host.h"
#include "host/patch/patch.h"

namespace vorlane::host {

// Adds the patch's instances, first values, wires and events to a host that has not started.
// Values that fit but look like mistakes (a bare 5 on an audio pin: 50 V) go to the host's
// warnings.
void buildPatch(const Patch& patch, Host& host);

}  // namespace vorlane::host
