#pragma once
// One row of a module description the host writes itself (the built-ins, voice sections).
#include <string>

#include "host/pins/module_info.h"

namespace vorlane::host {

inline PinInfo builtinPin(int index, const std::string& name, Direction direction, PinKind kind,
                          const char* default_value, const char* extra = "", int flags = 0) {
    PinInfo info;
    info.index = index;
    info.name = name;
    info.direction = direction;
    info.kind = kind;
    info.default_value = default_value;
    info.extra = extra;
    info.flags = flags;
    return info;
}

}  // namespace vorlane::host
