#pragma once
// The instrument's notify port: the panel's tap (lv2/panel_tap.h) writing into a port of its
// own, an empty sequence or one message at frame 0 per run, with the patch's name and the
// failure text once the run failed. Nothing is written while the port is unconnected.
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>

#include "lv2/panel_tap.h"

namespace vorlane::lv2 {

class SynthNotify {
public:
    SynthNotify(const LV2_URID_Map& map, double sample_rate, std::string name);

    void connect(void* data) { port_ = static_cast<LV2_Atom_Sequence*>(data); }
    // In run, after the output is written: keeps its samples and fills the port. `error` is
    // null or empty while all is well.
    void run(const float* left, uint32_t samples, const char* error) noexcept;
    // The same for a run whose left output is one value throughout.
    void runConstant(float left, uint32_t samples, const char* error) noexcept;

private:
    void write(const char* error) noexcept;

    LV2_Atom_Forge forge_{};
    PanelTap tap_;
    std::string name_;
    LV2_Atom_Sequence* port_ = nullptr;
};

}  // namespace vorlane::lv2
