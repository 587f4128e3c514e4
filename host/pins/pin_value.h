#pragma once
// Values and timed events as they travel between pins inside the host.
#include <cstdint>
#include <string>

#include "host/pins/byte_list.h"

namespace vorlane::host {

// One pin value. Numbers serve float, enumeration, integer pins and the constant of an unwired
// audio input; text is 8-bit (UTF-8) inside the host, converted at a version-3 boundary;
// bytes carry blobs and MIDI messages (a message is copied without allocating).
struct PinValue {
    double number = 0.0;
    std::string text;
    ByteList bytes;
    bool operator==(const PinValue&) const = default;
};

// Something that reaches an input pin at a sample clock: a new value and/or a new status
// (version-2 status 0 static, 1 one change, 2 streaming).
struct PinEvent {
    int64_t clock = 0;
    int pin = 0;
    int status = 1;
    bool carries_value = true;
    bool from_gui = false;  // a version-3 GUI sent it: do not mirror it back
    PinValue value;
};

}  // namespace vorlane::host
