/*
 * Turns the values that output pins send into tab-separated lines and streams them to a file in
 * time order. add() formats a value at once and holds the line in memory. writeBefore() sorts what
 * is held, writes the part earlier than a given clock and drops it, so memory holds just the lines
 * that are not final yet. close() writes the rest and is the one place where a stream failure is
 * reported.
 */
#include "host/outputs/log_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "host/text/host_error.h"

namespace vorlane::host {

std::string logValueText(PinKind kind, const PinValue& value) {
    switch (kind) {
        case PinKind::kMidi:
        case PinKind::kBlob: {
            static constexpr char kDigits[] = "0123456789abcdef";
            std::string text;
            // Two digits and a separator are the most a byte can take: 3 bytes reserve 9
            // characters and use 8.
            text.reserve(value.bytes.size() * 3);
            for (const uint8_t byte : value.bytes) {
                // The space goes before each byte but the first, so 0x90 0x3C gives "90 3c" and no
                // bytes give an empty text.
                if (!text.empty()) text += ' ';
                text += kDigits[byte >> 4];
                text += kDigits[byte & 15];
            }
            return text;
        }
        case PinKind::kText:
            // Text a module sent may not be valid UTF-8: such bytes are replaced, never thrown on.
            return nlohmann::json(value.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case PinKind::kInteger:
            // %.9g would round integers of ten digits; every 32-bit value is written whole.
            if (value.number >= std::numeric_limits<int32_t>::min() &&
                value.number <= std::numeric_limits<int32_t>::max() &&
                value.number == static_cast<int64_t>(value.number))
                return std::to_string(static_cast<int64_t>(value.number));
            // Fractions, values outside 32 bits and NaN end up here. The range is tested before
            // the cast above because casting a double that int64_t cannot hold is undefined.
            [[fallthrough]];
        case PinKind::kAudio:
        case PinKind::kFloat:
        case PinKind::kEnum: {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", value.number);
            return text;
        }
    }
    return {};
}

LogWriter::LogWriter(const std::filesystem::path& path) : stream_(path, std::ios::binary | std::ios::trunc) {}

void LogWriter::add(int64_t clock, const std::string& pin, PinKind kind, const PinValue& value) {
    pending_.push_back({clock, std::to_string(clock) + '\t' + pin + '\t' + logValueText(kind, value) + '\n'});
}

void LogWriter::writeBefore(int64_t clock) {
    // std::sort could swap two lines of the same clock; the stable sort keeps them as add()
    // received them.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Line& a, const Line& b) { return a.clock < b.clock; });
    // The limit itself is excluded: of clocks 10, 20 and 30 with limit 20, just 10 is written.
    const auto end =
        std::find_if(pending_.begin(), pending_.end(), [clock](const Line& line) { return line.clock >= clock; });
    for (auto line = pending_.begin(); line != end; ++line) stream_ << line->text;
    // Counted before the erase, which invalidates `end`.
    lines_written_ += end - pending_.begin();
    pending_.erase(pending_.begin(), end);
}

void LogWriter::close(const std::string& name) {
    writeBefore(std::numeric_limits<int64_t>::max());
    stream_.close();
    // A stream keeps its failure state, so this test also catches a failed opening or an earlier
    // failed write.
    if (!stream_) throw HostError("cannot write \"" + name + "\": " + std::strerror(errno != 0 ? errno : EIO));
}

}  // namespace vorlane::host
