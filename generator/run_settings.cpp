#include "generator/run_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/float_to_int.h"
#include "common/quality.h"

namespace vorlane::generator {

using vorlane::truncateTo;
namespace idx = vorlane::settings;

namespace {
// A NaN fails both comparisons and comes back unchanged.
float clampLevel(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// "Mix WF Offset" and "All WF Offset": clamped to [-5, 5] and scaled by 0.1 when not 0.
float dcOffset(float v) {
    if (v == 0.0f) return v;
    // A stored 8 becomes 5 and then 0.5.
    return clampLevel(v, -5.0f, 5.0f) * 0.1f;
}

int shortOf(float v) { return truncateTo<std::int16_t>(v); }
int ushortOf(float v) { return truncateTo<std::uint16_t>(v); }
}  // namespace

BlockSizes readBlockSizes(const vorlane::SettingsBlock& block) {
    BlockSizes s{};
    s.mode = shortOf(block[idx::kMode]);
    // Truncation makes a stored 0.9 count as mode 0.
    s.osc_family = s.mode == 0;
    s.table_count = truncateTo<int>(block[idx::kTableCount]);
    s.length = truncateTo<int>(block[idx::kTableLength]);
    s.quality = truncateTo<int>(block[idx::kQuality]);
    return s;
}

RunSizes resolveSizes(const BlockSizes& sizes) {
    // The block holds one length; it goes to the path its mode picks and the other path gets 0.
    RunSizes r{sizes.table_count, sizes.osc_family ? sizes.length : 0, sizes.osc_family ? 0 : sizes.length};
    // A known quality replaces the table count and both lengths, whatever the mode.
    if (auto q = vorlane::qualityFor(sizes.quality)) r = {q->table_count, q->osc_length, q->lfo_length};
    return r;
}

float bandWidth(int table_count) {
    // For 64 tables: 120 / 64 = 1.875, 12 / 1.875 = 6.4, 1 / 6.4 = 0.15625.
    return static_cast<float>(1.0 / (12.0 / (120.0 / static_cast<double>(table_count))));
}

MixSettings readMixSettings(const vorlane::SettingsBlock& block) {
    MixSettings m{};
    const float lo_volts = clampLevel(block[idx::kLoMix], 0.0f, 10.0f);
    const float hi_volts = clampLevel(block[idx::kHiMix], 0.0f, 10.0f);
    m.level = clampLevel(block[idx::kMixLevel], 0.0f, 1.0f);
    m.start = clampLevel(block[idx::kMixStart], 0.0f, 1.0f);
    const float w = bandWidth(truncateTo<int>(block[idx::kTableCount]));
    m.lo = truncateTo<int>(static_cast<double>(lo_volts) / static_cast<double>(w));
    m.hi = truncateTo<int>(static_cast<double>(hi_volts) / static_cast<double>(w));
    // Both ends may lie anywhere in int (a table count far outside its range makes w tiny): the
    // difference is taken in 64 bits, where it always fits.
    m.span = static_cast<float>(static_cast<std::int64_t>(m.hi) - m.lo);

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
    m.phase_shift = m.mode == 0 ? 0.0f : -clampLevel(block[idx::kGlobalPhase], -1.0f, 1.0f);
    m.inverse = block[idx::kMixInv];
    m.offset = dcOffset(block[idx::kMixOffset]);
    m.read_file = shortOf(block[idx::kReadWF]) == 1;
    return m;
}

SynthesisSettings readSynthesisSettings(const vorlane::SettingsBlock& block) {
    SynthesisSettings s{};
    s.level = block[idx::kLevel];
    s.gibbs = block[idx::kGibbs];
    s.m = block[idx::kM];
    s.k = block[idx::kK];
    s.lowest_multiplier = ushortOf(block[idx::kMaxN]);
    s.limit_frequency = block[idx::kLimitFreq];
    s.gibbs_mode = static_cast<float>(shortOf(block[idx::kGibbsMode]));
    s.filter[0] = {block[idx::kIntF1], shortOf(block[idx::kWF1]) != 0, block[idx::kIntF1Level],
                   ushortOf(block[idx::kFilterType1])};
    s.filter[1] = {block[idx::kIntF2], shortOf(block[idx::kWF2]) != 0, block[idx::kIntF2Level],
                   ushortOf(block[idx::kFilterType2])};
    s.groups = shortOf(block[idx::kLoopGroups]);
    s.loop_switch = shortOf(block[idx::kLoopSwitch]);
    s.excluded_groups = shortOf(block[idx::kNoLoopGroups]);
    // Outside 0..3 the later passes would append nothing and the list would never fill.
    if (s.excluded_groups < 0 || s.excluded_groups > 3) s.excluded_groups = 0;
    s.phase_loop = shortOf(block[idx::kLoopPhase]);
    return s;
}

FinishSettings readFinishSettings(const vorlane::SettingsBlock& block) {
    FinishSettings f{};
    f.centre = shortOf(block[idx::kCorOffset]) != 0;
    f.offset = dcOffset(block[idx::kAllOffset]);
    f.zero_crossing = shortOf(block[idx::kZeroCrossing]);
    f.multiply = block[idx::kMultiply];
    return f;
}

}  // namespace vorlane::generator
