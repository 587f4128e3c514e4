#pragma once
// Blending waveform 1 (the table being made) with mix waveform 2, and the phase rotation of
// a waveform 1 read from a file.
#include "generator/run_settings.h"

namespace vorlane::generator {

// The blend level per OSC table: before the ramp the starting value, along it one slope step
// per table (capped at the far level), after it the last value.
class MixRamp {
public:
    explicit MixRamp(const MixSettings& mix);
    float levelForOscTable(int t);
    float levelForLfo() const { return mix_.level; }

private:
    MixSettings mix_;
    int counter_ = 0;
    float level_;
};

// Adds the mix offset to mix waveform 2's table, then (modes 1 and 2) blends it into the table.
void blendTable(float* table, float* mix_table, int length, const MixSettings& mix, float level);

// Rotates a table by gp (units of pi): sample i takes the sample at angle i * omega + gp * pi.
void rotateTable(float* table, float* rotation, int length, float omega, float phase_shift);

}  // namespace vorlane::generator
