/*
 * Sets up the module and its pins before the host runs, then turns the raw panel messages into a
 * list of loads. A test builds the rig, schedules any later pin changes, runs the host and only
 * then asks for the loads. The picture of a load can then be checked for being flat.
 */
#pragma once
// One "OSC-GUI-DRAW" instance in the real host, and readers for what it sent its panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/api/host.h"

namespace vorlane::test::osc_display {

// The first letter sits in the lowest byte, so "draw" is 0x77617264.
inline constexpr int32_t kDrawTag = 'd' | 'r' << 8 | 'a' << 16 | 'w' << 24;
inline constexpr int32_t kTextTag = 't' | 'e' << 8 | 'x' << 16 | 't' << 24;

struct Load {
    int64_t clock = 0;
    std::vector<uint8_t> picture;
    std::string text;
};

struct DisplayRig {
    vorlane::host::Host host;

    explicit DisplayRig(const std::string& datas_path, int mode = 0, int quality = 1, int type = 0, int number = 10) {
        host.add("display", "OSC-GUI-DRAW");
        host.set("display.Datas Path", datas_path);
        host.set("display.Mode", mode);
        host.set("display.Wave Quality", quality);
        host.set("display.TYPE", type);
        host.set("display.Wave Nbr", number);
    }

    // Every load, as the pairs of messages ("draw" then "text") the panel received.
    std::vector<Load> loads() {
        const auto& messages = host.panelMessages("display");
        std::vector<Load> result;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            const auto& message = messages[i];
            if (message.tag == kDrawTag) {
                EXPECT_EQ(message.bytes.size(), 512u);
                result.push_back(Load{message.clock, message.bytes, {}});
            } else {
                EXPECT_EQ(message.tag, kTextTag) << "unknown tag";
                EXPECT_EQ(message.bytes.size(), 50u);
                EXPECT_FALSE(result.empty()) << "a text before its picture";
                // EXPECT does not leave the function, and back() on an empty vector is undefined.
                if (result.empty()) continue;
                const auto* bytes = reinterpret_cast<const char*>(message.bytes.data());
                // Stops at the first zero byte, or at the message's end if there is none.
                result.back().text.assign(bytes, strnlen(bytes, message.bytes.size()));
            }
        }
        return result;
    }
};

inline bool isFlat(const std::vector<uint8_t>& picture) {
    // 127 is the byte of a point at 0.0: trunc(0 * 127) + 127.
    for (uint8_t byte : picture)
        if (byte != 127) return false;
    return true;
}

}  // namespace vorlane::test::osc_display
