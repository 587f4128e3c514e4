#pragma once
// What a plug-in tells its panel (lv2/ui/panel_messages.h): a tap on the left output (the
// latest kPanelTapSamples samples in a ring) and, at most kPanelMessagesPerSecond times a
// second, one message with those samples, the sample rate, the patch's name and, when there is
// one, what went wrong, appended at frame 0 to a sequence the caller's forge has open.
// Everything is reserved at construction: tapping and writing allocate nothing.
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "lv2/ui/panel_messages.h"

namespace vorlane::lv2 {

class PanelTap {
public:
    PanelTap(const LV2_URID_Map& map, double sample_rate);

    // In run, after the output is written: keeps its samples and counts the time.
    void tap(const float* left, uint32_t samples) noexcept;
    // The same for a run whose every sample is `value`: once the ring holds nothing else, a run
    // of it only counts the time.
    void tapConstant(float value, uint32_t samples) noexcept;
    // Appends a message when one is due and the forge's buffer has room for it; `error` names
    // a failure that silenced the plug-in, `problem` what it refused while playing on (both
    // empty while all is well).
    void append(LV2_Atom_Forge& forge, std::string_view name, std::string_view error,
                std::string_view problem) noexcept;

private:
    LV2_URID message_;
    LV2_URID samples_key_;
    LV2_URID rate_key_;
    LV2_URID name_key_;
    LV2_URID error_key_;
    LV2_URID problem_key_;
    float sample_rate_;
    uint32_t interval_;        // samples between messages
    uint32_t since_last_ = 0;  // samples since the last message
    std::array<float, kPanelTapSamples> ring_{};
    std::array<float, kPanelTapSamples> ordered_{};
    std::size_t next_ = 0;      // where the next sample goes in the ring
    float last_value_ = 0.0f;   // the latest sample taken
    std::size_t same_run_ = 0;  // how many of the latest samples equal last_value_
};

}  // namespace vorlane::lv2
