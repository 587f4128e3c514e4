/*
 * Passes each run's left output to the tap, then rewrites the notify port as one atom sequence
 * holding whatever the tap appends.
 */
#include "lv2/synth_notify.h"

#include <string_view>

namespace vorlane::lv2 {

SynthNotify::SynthNotify(const LV2_URID_Map& map, double sample_rate, std::string name)
    : tap_(map, sample_rate), name_(std::move(name)) {
    lv2_atom_forge_init(&forge_, const_cast<LV2_URID_Map*>(&map));
}

void SynthNotify::run(const float* left, uint32_t samples, const char* error) noexcept {
    tap_.tap(left, samples);
    write(error);
}

void SynthNotify::runConstant(float left, uint32_t samples, const char* error) noexcept {
    tap_.tapConstant(left, samples);
    write(error);
}

void SynthNotify::write(const char* error) noexcept {
    if (port_ == nullptr) return;
    // The host states the port's capacity in atom.size before each run, and the sequence head
    // overwrites it, so it is read first.
    lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(port_), port_->atom.size);
    LV2_Atom_Forge_Frame sequence;
    if (lv2_atom_forge_sequence_head(&forge_, &sequence, 0) == 0) return;
    tap_.append(forge_, name_, error != nullptr ? std::string_view(error) : std::string_view(), {});
    lv2_atom_forge_pop(&forge_, &sequence);
}

}  // namespace vorlane::lv2
