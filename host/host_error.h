#pragma once
// The one error type of the host: a message meant for the user, naming the culprit.
#include <stdexcept>
#include <string>

namespace vorlane::host {

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vorlane::host
