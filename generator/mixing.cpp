#include "generator/mixing.h"

#include "common/float_to_int.h"
#include "dsp/harmonic/angles.h"

namespace vorlane::generator {

using dsp::harmonic::kPi;
using dsp::harmonic::kTwoPi;

MixRamp::MixRamp(const MixSettings& mix) : mix_(mix), level_(mix.span >= 0.0f ? mix.start : mix.level) {}

float MixRamp::levelForOscTable(int t) {
    if (mix_.mode == 1) {
        if (mix_.span >= 0.0f && t >= mix_.lo) {
            level_ = static_cast<float>(counter_) * mix_.slope + mix_.start;
            if (mix_.level <= level_) level_ = mix_.level;
            ++counter_;
        } else if (mix_.span < 0.0f && t >= mix_.hi) {
            level_ = mix_.level - static_cast<float>(counter_) * mix_.slope;
            if (level_ <= mix_.start) level_ = mix_.start;
            ++counter_;
        }
        // The cap above only guards one direction; a ramp toward the lower of the two
        // levels would run past it (down to negative levels). Keep it between the two.
        const float low = mix_.level < mix_.start ? mix_.level : mix_.start;
        const float high = mix_.level < mix_.start ? mix_.start : mix_.level;
        if (level_ < low) level_ = low;
        if (level_ > high) level_ = high;
    } else if (mix_.mode == 2) {
        level_ = mix_.level;
    }
    return level_;
}

void blendTable(float* table, float* mix_table, int length, const MixSettings& mix, float level) {
    if (mix.offset != 0.0f)
        for (int i = 0; i < length; ++i) mix_table[i] += mix.offset;
    if (mix.mode != 1 && mix.mode != 2) return;
    const double inv = static_cast<double>(mix.inverse);
    for (int i = 0; i < length; ++i) {
        const double s = static_cast<double>(table[i]);
        table[i] = static_cast<float>(s + (static_cast<double>(mix_table[i]) * inv - s) * static_cast<double>(level));
    }
}

void rotateTable(float* table, float* rotation, int length, float omega, float phase_shift) {
    const double shift = static_cast<double>(phase_shift) * static_cast<double>(kPi);
    for (int i = 0; i < length; ++i) {
        float a = static_cast<float>(i * static_cast<double>(omega) + shift);
        if (a >= kTwoPi) a = static_cast<float>(static_cast<double>(a) - static_cast<double>(kTwoPi));
        if (a < 0.0f) a = static_cast<float>(static_cast<double>(a) + static_cast<double>(kTwoPi));
        int source = vorlane::truncateTo<int>(a / omega);
        // Only lengths outside the quality table can round past the end; stay inside the table.
        if (source > length - 1) source = length - 1;
        rotation[i] = table[source];
    }
    for (int i = 0; i < length; ++i) table[i] = rotation[i];
}

}  // namespace vorlane::generator
