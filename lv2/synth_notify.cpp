#include "lv2/synth_notify.h"

#include <algorithm>
#include <cstring>

#include "common/float_to_int.h"

namespace vorlane::lv2 {

SynthNotify::SynthNotify(const LV2_URID_Map& map, double sample_rate, std::string name)
    : message_(map.map(map.handle, kPanelMessage)),
      samples_key_(map.map(map.handle, kPanelSamples)),
      rate_key_(map.map(map.handle, kPanelRate)),
      name_key_(map.map(map.handle, kPanelName)),
      error_key_(map.map(map.handle, kPanelError)),
      sample_rate_(static_cast<float>(sample_rate)),
      name_(std::move(name)),
      interval_(std::max<uint32_t>(1, truncateTo<uint32_t>(sample_rate / kPanelMessagesPerSecond))) {
    lv2_atom_forge_init(&forge_, const_cast<LV2_URID_Map*>(&map));
    since_last_ = interval_;  // the first run sends
}

void SynthNotify::tap(const float* left, uint32_t samples) noexcept {
    if (left == nullptr) return;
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

void SynthNotify::run(const float* left, uint32_t samples, const char* error) noexcept {
    tap(left, samples);
    if (since_last_ < interval_) since_last_ += samples;
    if (port_ == nullptr) return;
    const uint32_t capacity = port_->atom.size;
    // Headers, keys and numbers take less than 256 bytes; the texts are padded to 8.
    const std::size_t error_length = error != nullptr ? std::strlen(error) : 0;
    const std::size_t needed = sizeof(float) * kPanelTapSamples + 256 + name_.size() + error_length + 16;
    lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(port_), capacity);
    LV2_Atom_Forge_Frame sequence;
    if (lv2_atom_forge_sequence_head(&forge_, &sequence, 0) == 0) return;
    if (since_last_ >= interval_ && capacity >= needed) {
        since_last_ = 0;
        writeMessage(error);
    }
    lv2_atom_forge_pop(&forge_, &sequence);
}

void SynthNotify::writeMessage(const char* error) noexcept {
    // The ring from its oldest sample on.
    std::copy(ring_.begin() + static_cast<std::ptrdiff_t>(next_), ring_.end(), ordered_.begin());
    std::copy(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(next_),
              ordered_.begin() + static_cast<std::ptrdiff_t>(ring_.size() - next_));
    LV2_Atom_Forge_Frame object;
    // A buffer too small for the message gives up quietly: the forge writes nothing past it.
    if (lv2_atom_forge_frame_time(&forge_, 0) == 0) return;
    if (lv2_atom_forge_object(&forge_, &object, 0, message_) == 0) return;
    lv2_atom_forge_key(&forge_, rate_key_);
    lv2_atom_forge_float(&forge_, sample_rate_);
    lv2_atom_forge_key(&forge_, name_key_);
    lv2_atom_forge_string(&forge_, name_.c_str(), static_cast<uint32_t>(name_.size()));
    if (error != nullptr && error[0] != '\0') {
        lv2_atom_forge_key(&forge_, error_key_);
        lv2_atom_forge_string(&forge_, error, static_cast<uint32_t>(std::strlen(error)));
    }
    lv2_atom_forge_key(&forge_, samples_key_);
    lv2_atom_forge_vector(&forge_, sizeof(float), forge_.Float, static_cast<uint32_t>(ordered_.size()),
                          ordered_.data());
    lv2_atom_forge_pop(&forge_, &object);
}

}  // namespace vorlane::lv2
