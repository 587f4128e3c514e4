#pragma once
// The one error type of the host: a message meant for the user, naming the culprit. It is one
// line whatever the names in it hold (printable_text.h).
#include <stdexcept>
#include <string>

#include "host/text/printable_text.h"

namespace vorlane::host {

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& message) : std::runtime_error(printableText(message)) {}
};

}  // namespace vorlane::host
