#include "generator/run_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/float_to_int.h"
#include "common/quality.h"

namespace qz {

using vorlane::truncateTo;
namespace idx = vorlane::settings;

namespace {
float clamp_level(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// "Mix WF Offset" and "All WF Offset": clamped to [-5, 5] and scaled by 0.1 when not 0.
float dc_offset(float v) {
    if (v == 0.0f) return v;
    return clamp_level(v, -5.0f, 5.0f) * 0.1f;
}

int short_of(float v) { return truncateTo<std::int16_t>(v); }
int ushort_of(float v) { return truncateTo<std::uint16_t>(v); }
}  // namespace

BlockSizes read_block_sizes(const vorlane::SettingsBlock& block) {
    BlockSizes s{};
    s.mode = short_of(block[idx::kMode]);
    s.osc_family = s.mode == 0;
    s.table_count = truncateTo<int>(block[idx::kTableCount]);
    s.length = truncateTo<int>(block[idx::kTableLength]);
    s.quality = truncateTo<int>(block[idx::kQuality]);
    return s;
}

RunSizes resolve_sizes(const BlockSizes& sizes) {
    RunSizes r{sizes.table_count, sizes.osc_family ? sizes.length : 0, sizes.osc_family ? 0 : sizes.length};
    if (auto q = vorlane::qualityFor(sizes.quality)) r = {q->table_count, q->osc_length, q->lfo_length};
    return r;
}

float band_width(int table_count) {
    return static_cast<float>(1.0 / (12.0 / (120.0 / static_cast<double>(table_count))));
}

MixSettings read_mix_settings(const vorlane::SettingsBlock& block) {
    MixSettings m{};
    const float lo_volts = clamp_level(block[idx::kLoMix], 0.0f, 10.0f);
    const float hi_volts = clamp_level(block[idx::kHiMix], 0.0f, 10.0f);
    m.level = clamp_level(block[idx::kMixLevel], 0.0f, 1.0f);
    m.start = clamp_level(block[idx::kMixStart], 0.0f, 1.0f);
    const float w = band_width(truncateTo<int>(block[idx::kTableCount]));
    m.lo = truncateTo<int>(static_cast<double>(lo_volts) / static_cast<double>(w));
    m.hi = truncateTo<int>(static_cast<double>(hi_volts) / static_cast<double>(w));
    m.span = static_cast<float>(m.hi - m.lo);

    if (m.level == 0.0f && m.start == 0.0f)
        m.mode = 0;
    else if (m.level == m.start)
        m.mode = 2;
    else
        m.mode = truncateTo<std::int32_t>(block[idx::kMixOn]);

    if (m.level != m.start) {
        const float rise = m.level - m.start;
        m.slope = m.span != 0.0f ? rise / std::fabs(m.span) : rise;
    }
    m.phase_shift = m.mode == 0 ? 0.0f : -clamp_level(block[idx::kGlobalPhase], -1.0f, 1.0f);
    m.inverse = block[idx::kMixInv];
    m.offset = dc_offset(block[idx::kMixOffset]);
    m.read_file = short_of(block[idx::kReadWF]) == 1;
    return m;
}

SynthesisSettings read_synthesis_settings(const vorlane::SettingsBlock& block) {
    SynthesisSettings s{};
    s.level = block[idx::kLevel];
    s.gibbs = block[idx::kGibbs];
    s.m = block[idx::kM];
    s.k = block[idx::kK];
    s.lowest_multiplier = ushort_of(block[idx::kMaxN]);
    s.limit_frequency = block[idx::kLimitFreq];
    s.gibbs_mode = static_cast<float>(short_of(block[idx::kGibbsMode]));
    s.filter[0] = {block[idx::kIntF1], short_of(block[idx::kWF1]) != 0, block[idx::kIntF1Level],
                   ushort_of(block[idx::kFilterType1])};
    s.filter[1] = {block[idx::kIntF2], short_of(block[idx::kWF2]) != 0, block[idx::kIntF2Level],
                   ushort_of(block[idx::kFilterType2])};
    s.groups = short_of(block[idx::kLoopGroups]);
    s.loop_switch = short_of(block[idx::kLoopSwitch]);
    s.excluded_groups = short_of(block[idx::kNoLoopGroups]);
    // Outside 0..3 the later passes would append nothing and the list would never fill.
    if (s.excluded_groups < 0 || s.excluded_groups > 3) s.excluded_groups = 0;
    s.phase_loop = short_of(block[idx::kLoopPhase]);
    return s;
}

FinishSettings read_finish_settings(const vorlane::SettingsBlock& block) {
    FinishSettings f{};
    f.centre = short_of(block[idx::kCorOffset]) != 0;
    f.offset = dc_offset(block[idx::kAllOffset]);
    f.zero_crossing = short_of(block[idx::kZeroCrossing]);
    f.multiply = block[idx::kMultiply];
    return f;
}

}  // namespace qz
