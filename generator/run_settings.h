#pragma once
// The working values of a run, read from the settings block once with the block's own
// conversions (truncation for integers, clamping for levels and phases).
#include "common/settings_block.h"

namespace vorlane::generator {

// Sizes as stored in the block, before the quality table is applied.
struct BlockSizes {
    bool osc_family;  // the OSC buffers and path (mode truncates to 0), else LFO
    int mode;         // truncated "Mode": 0 OSC, 1 LFO, anything else runs no path
    int table_count;  // index 1
    int length;       // index 2: the length of the block's mode
    int quality;      // index 3
};
BlockSizes readBlockSizes(const vorlane::SettingsBlock& block);

// Lengths of the run after the quality table (a quality outside 1..3 keeps the block's).
struct RunSizes {
    int table_count;
    int osc_length;
    int lfo_length;
};
RunSizes resolveSizes(const BlockSizes& sizes);

struct MixSettings {
    int mode;           // 0 off, 1 Lo-Hi, 2 Fixed (other values load the sources but blend nothing)
    float level;        // "Mix WF", the level at the ramp end
    float start;        // "Mix WF Start"
    int lo;             // ramp start table
    int hi;             // ramp end table
    float span;         // hi - lo
    float slope;        // level change per table
    float phase_shift;  // gp: added to waveform 1's phases, units of pi
    float inverse;      // "Mix WF Inv"
    float offset;       // added to mix waveform 2
    bool read_file;     // waveform 1 from a file ("Read WF" 1) instead of synthesis
};
MixSettings readMixSettings(const vorlane::SettingsBlock& block);

struct FilterSettings {
    float corner;       // "Int F": Hz, or a harmonic number when in_harmonics
    bool in_harmonics;  // "WF" 1 Harm
    float level;        // depth, 0 off .. 1 full
    int kind;           // 0..6 (other values: the quadratic shape)
};

struct SynthesisSettings {
    float level;
    float gibbs;
    float m;                // exponent of the sigma factor
    float k;                // exponent of the amplitudes
    int lowest_multiplier;  // "Max/n", 1..32
    float limit_frequency;
    float gibbs_mode;  // +1 Norm, -1 Att
    FilterSettings filter[2];
    int groups;           // G
    int loop_switch;      // 0 on, 1 off
    int excluded_groups;  // S, 0..3 (other values read as 0)
    int phase_loop;
};
SynthesisSettings readSynthesisSettings(const vorlane::SettingsBlock& block);

struct FinishSettings {
    bool centre;        // "COR Offset"
    float offset;       // "All WF Offset", x 0.1
    int zero_crossing;  // 0 rising, 1 falling, other: no alignment
    float multiply;
};
FinishSettings readFinishSettings(const vorlane::SettingsBlock& block);

// Band width of an OSC table in volts: 1 / (12 / (120 / N)) in double, rounded to single.
float bandWidth(int table_count);

}  // namespace vorlane::generator
