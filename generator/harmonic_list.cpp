/*
 * Fills the harmonic list by appending whole groups of ten, pass after pass, until a limit is
 * reached. buildHarmonicList picks the limit and the groups of each pass, while ListBuilder keeps
 * the write position and scales each amplitude by it.
 */
#include "generator/harmonic_list.h"

namespace vorlane::generator {

namespace {
float groupAmplitude(const vorlane::SettingsBlock& block, int group, int j) {
    const float v = block[vorlane::groupAmplitudeIndex(group, j)];
    return v < -5.0f ? -5.0f : (v > 5.0f ? 5.0f : v);
}
float groupPhase(const vorlane::SettingsBlock& block, int group, int j) {
    const float v = block[vorlane::groupPhaseIndex(group, j)];
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

class ListBuilder {
public:
    ListBuilder(const vorlane::SettingsBlock& block, bool phases_loop, HarmonicList& list)
        : block_(block), phases_loop_(phases_loop), list_(list) {}

    void appendGroup(int group) {  // 0-based group
        for (int j = 0; j < vorlane::kHarmonicsPerGroup; ++j) {
            const float h = groupAmplitude(block_, group, j);
            // The divisor is the place in the whole list, not in the group: entry 10 is divided by
            // 11. The zero case also turns -0 into +0.
            list_.amplitude[n_] = h == 0.0f ? 0.0f : h / static_cast<float>(n_ + 1);
            if (phases_loop_) list_.phase[n_] = groupPhase(block_, group, j);
            ++n_;
        }
    }
    int count() const { return n_; }

private:
    const vorlane::SettingsBlock& block_;
    bool phases_loop_;
    HarmonicList& list_;
    int n_ = 0;
};
}  // namespace

HarmonicList buildHarmonicList(const vorlane::SettingsBlock& block, const SynthesisSettings& s) {
    HarmonicList list;
    const int g = s.groups;
    const int excluded = s.excluded_groups;
    int limit = 0;
    if (s.loop_switch == 0)
        limit = 4000;
    else if (s.loop_switch == 1 && g >= 1 && g <= 4)
        limit = 10 * g;

    ListBuilder builder(block, s.phase_loop == 1, list);
    int pass_state = 0;
    // Each "unless" guards the rest of the pass: G groups are used (G = 0 and 4 use all four).
    while (builder.count() < limit) {
        // Excluded groups sound in the first pass only. With G = 3 and excluded = 1 the passes
        // append groups 0, 1, 2, then 1, 2 repeatedly, so the count runs 30, 50, ... and ends at
        // 4010.
        const int first = (pass_state == 0 || excluded == 0) ? 0 : excluded;
        if (first == 0 && excluded != 0) pass_state = excluded;
        builder.appendGroup(first);
        for (int group = first + 1; group < vorlane::kGroups && g != group; ++group) builder.appendGroup(group);
    }
    list.built = builder.count();

    // Here only the first 40 entries get a phase; higher harmonics keep 0.
    if (s.phase_loop == 0) {
        for (int group = 0; group < vorlane::kGroups; ++group)
            for (int j = 0; j < vorlane::kHarmonicsPerGroup; ++j)
                list.phase[group * 10 + j] = groupPhase(block, group, j);
    }
    return list;
}

}  // namespace vorlane::generator
