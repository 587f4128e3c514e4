#pragma once
// Where a module's own behaviour makes a check's rule not apply: each entry names the module,
// the pin and why. Kept short and in one place, so that every exception is deliberate.
#include <string>

namespace vorlane::host::check {

// The process routine may do file work (open, allocate, free, lock) in a block where its trigger
// reaches the module: a sample of exactly 1.0 on an audio input, or any value on a control input.
struct FileWorkException {
    const char* module;
    const char* trigger_pins[2];  // unused entries null
    const char* why;
};

// The module's outputs may be non-finite from finite input once this input has left the range
// the module is meant for.
struct OutputException {
    const char* module;
    const char* input;
    double low;
    double high;
    const char* why;
};

const FileWorkException* fileWorkException(const std::string& module);
const OutputException* outputException(const std::string& module);

}  // namespace vorlane::host::check
