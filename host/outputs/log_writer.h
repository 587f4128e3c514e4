#pragma once
// The text log of a render: one line per value an output pin sends, in time order,
//
//   <sample index>\t<instance.pin>\t<value>
//
// MIDI and blob values as lowercase two-digit hex bytes separated by single spaces (nothing
// after the tab for an empty blob), numbers as %.9g (integer pins as whole numbers), text as a
// JSON string.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/pins/module_info.h"
#include "host/pins/pin_value.h"

namespace vorlane::host {

// The value column of one line.
std::string logValueText(PinKind kind, const PinValue& value);

class LogWriter {
public:
    // Writes into `path` (created and emptied here).
    explicit LogWriter(const std::filesystem::path& path);

    // A value an output sent at `clock`; `pin` is its "instance.pin" name.
    void add(int64_t clock, const std::string& pin, PinKind kind, const PinValue& value);
    // Writes the lines of values sent before `clock`, in time order (values sent at one clock
    // keep the order they were sent in). A value sent later never lies before the present
    // block, so lines before the block's end are final.
    void writeBefore(int64_t clock);
    // Writes what is left and closes the file; throws HostError when the file could not be written.
    void close(const std::string& name);
    int64_t linesWritten() const { return lines_written_; }

private:
    struct Line {
        int64_t clock;
        std::string text;
    };
    std::ofstream stream_;
    std::vector<Line> pending_;
    int64_t lines_written_ = 0;
};

}  // namespace vorlane::host
