#pragma once
// A value written in a patch, as the value of one pin:
//   text pins        a string (file-name pins: relative to the patch folder)
//   audio pins       a number is a sample value (0.5); a string with a unit is in volts ("5 V")
//   enumerations     a whole number in the pin's list, or the name of a list entry ("HI")
//   float, integer   a number
//   MIDI             one message: 1 to 3 bytes, a status byte (128..255) first and data bytes
//                    (0..127) after it, or system exclusive: 240, data bytes, 247 (at most 64 KiB)
//   blob             a list of bytes
// Which of a text, a list of bytes or a number a pin takes is the pins' one rule
// (host/pins/value_fit.h); this reader adds how a patch writes each.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/pins/module_info.h"
#include "host/pins/pin_value.h"

namespace vorlane::host {

// `where` names the pin in messages ("pin \"osc.Gate\""). Throws HostError when the value does
// not fit the pin; `warn` (optional) hears about values that fit but are likely mistakes.
PinValue pinValueFromJson(const nlohmann::json& value, const PinInfo& pin, const std::string& where,
                          const std::filesystem::path& folder,
                          const std::function<void(const std::string&)>& warn = {});

// A path written in a patch: relative paths start at the patch's folder. A name holding a NUL
// byte is refused (HostError).
std::filesystem::path patchPath(const std::filesystem::path& folder, const std::string& path);

// "5 V", "-2.5V": the volts; nothing for any other text.
std::optional<double> parseVolts(const std::string& text);

}  // namespace vorlane::host
