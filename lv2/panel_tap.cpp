#include "lv2/panel_tap.h"

#include <algorithm>
#include <cstring>

#include "common/float_to_int.h"

namespace vorlane::lv2 {

namespace {

void stringEntry(LV2_Atom_Forge& forge, LV2_URID key, std::string_view text) {
    lv2_atom_forge_key(&forge, key);
    lv2_atom_forge_string(&forge, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

PanelTap::PanelTap(const LV2_URID_Map& map, double sample_rate)
    : message_(map.map(map.handle, kPanelMessage)),
      samples_key_(map.map(map.handle, kPanelSamples)),
      rate_key_(map.map(map.handle, kPanelRate)),
      name_key_(map.map(map.handle, kPanelName)),
      error_key_(map.map(map.handle, kPanelError)),
      problem_key_(map.map(map.handle, kPanelProblem)),
      sample_rate_(static_cast<float>(sample_rate)),
      interval_(std::max<uint32_t>(1, truncateTo<uint32_t>(sample_rate / kPanelMessagesPerSecond))) {
    since_last_ = interval_;  // the first run sends
}

void PanelTap::tap(const float* left, uint32_t samples) noexcept {
    if (since_last_ < interval_) since_last_ += samples;
    if (left == nullptr) return;
    same_run_ = 0;  // what tapConstant knows of the ring no longer holds
    // Only the last ring's worth of a long run can stay.
    const std::size_t skip = samples > kPanelTapSamples ? samples - kPanelTapSamples : 0;
    const float* from = left + skip;
    std::size_t count = samples - skip;
    // At most two copies: up to the ring's end, then from its start.
    while (count > 0) {
        const std::size_t part = std::min(count, ring_.size() - next_);
        std::memcpy(ring_.data() + next_, from, part * sizeof(float));
        next_ = next_ + part == ring_.size() ? 0 : next_ + part;
        from += part;
        count -= part;
    }
}

void PanelTap::tapConstant(float value, uint32_t samples) noexcept {
    if (since_last_ < interval_) since_last_ += samples;
    if (value == last_value_ && same_run_ >= ring_.size()) return;
    std::size_t count = std::min<std::size_t>(samples, ring_.size());
    while (count > 0) {
        const std::size_t part = std::min(count, ring_.size() - next_);
        std::fill(ring_.data() + next_, ring_.data() + next_ + part, value);
        next_ = next_ + part == ring_.size() ? 0 : next_ + part;
        count -= part;
    }
    same_run_ = std::min<std::size_t>((value == last_value_ ? same_run_ : 0) + samples, ring_.size());
    last_value_ = value;
}

void PanelTap::append(LV2_Atom_Forge& forge, std::string_view name, std::string_view error,
                      std::string_view problem) noexcept {
    if (since_last_ < interval_) return;
    // Headers, keys and numbers take less than 256 bytes; the texts are padded to 8.
    const std::size_t needed =
        sizeof(float) * kPanelTapSamples + 256 + name.size() + error.size() + problem.size() + 24;
    if (forge.buf == nullptr || forge.offset + needed > forge.size) return;
    since_last_ = 0;
    // The ring from its oldest sample on.
    std::copy(ring_.begin() + static_cast<std::ptrdiff_t>(next_), ring_.end(), ordered_.begin());
    std::copy(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(next_),
              ordered_.begin() + static_cast<std::ptrdiff_t>(ring_.size() - next_));
    LV2_Atom_Forge_Frame object;
    // A buffer too small for the message gives up quietly: the forge writes nothing past it.
    if (lv2_atom_forge_frame_time(&forge, 0) == 0) return;
    if (lv2_atom_forge_object(&forge, &object, 0, message_) == 0) return;
    lv2_atom_forge_key(&forge, rate_key_);
    lv2_atom_forge_float(&forge, sample_rate_);
    stringEntry(forge, name_key_, name);
    if (!error.empty()) stringEntry(forge, error_key_, error);
    if (!problem.empty()) stringEntry(forge, problem_key_, problem);
    lv2_atom_forge_key(&forge, samples_key_);
    lv2_atom_forge_vector(&forge, sizeof(float), forge.Float, static_cast<uint32_t>(ordered_.size()), ordered_.data());
    lv2_atom_forge_pop(&forge, &object);
}

}  // namespace vorlane::lv2
