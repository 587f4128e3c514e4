#pragma once
// The instrument's notify port: a tap on the left output (the latest kPanelTapSamples samples in
// a ring) and, at most kPanelMessagesPerSecond times a second, one message to the panel with
// those samples, the sample rate, the patch's name and the failure text once the run failed
// (lv2/ui/panel_messages.h). Everything is reserved at construction: tapping and writing
// allocate nothing, and nothing is written while the port is unconnected.
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <string>

#include "lv2/ui/panel_messages.h"

namespace vorlane::lv2 {

class SynthNotify {
public:
    SynthNotify(const LV2_URID_Map& map, double sample_rate, std::string name);

    void connect(void* data) { port_ = static_cast<LV2_Atom_Sequence*>(data); }
    // In run, after the output is written: keeps its samples and fills the port (an empty
    // sequence, or one message at frame 0). `error` is null or empty while all is well.
    void run(const float* left, uint32_t samples, const char* error) noexcept;

private:
    void tap(const float* left, uint32_t samples) noexcept;
    void writeMessage(const char* error) noexcept;

    LV2_Atom_Forge forge_{};
    LV2_URID message_;
    LV2_URID samples_key_;
    LV2_URID rate_key_;
    LV2_URID name_key_;
    LV2_URID error_key_;
    float sample_rate_;
    std::string name_;
    uint32_t interval_;        // samples between messages
    uint32_t since_last_ = 0;  // samples since the last message
    std::array<float, kPanelTapSamples> ring_{};
    std::array<float, kPanelTapSamples> ordered_{};
    std::size_t next_ = 0;  // where the next sample goes in the ring
    LV2_Atom_Sequence* port_ = nullptr;
};

}  // namespace vorlane::lv2
