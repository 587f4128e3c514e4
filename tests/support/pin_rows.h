#pragma once
// A module's pin table as the host reads it, one text row per pin
// ("index|name|in or out|datatype|default|extra|flags"), for tests that hold the exact table.
#include <string>
#include <vector>

#include "host/pins/module_info.h"

namespace vorlane::test {

inline std::vector<std::string> pinRows(const vorlane::host::ModuleInfo& info) {
    std::vector<std::string> rows;
    for (const auto& pin : info.pins)
        rows.push_back(std::to_string(pin.index) + "|" + pin.name + "|" +
                       (pin.direction == vorlane::host::Direction::kIn ? "in" : "out") + "|" +
                       std::to_string(pin.datatype) + "|" + pin.default_value + "|" + pin.extra + "|" +
                       std::to_string(pin.flags));
    return rows;
}

}  // namespace vorlane::test
