/*
 * Adds up the harmonics of every sample directly into the caller's buffer. The OSC path fills a
 * row of tables, each with its own band limit and filter corners; the LFO path fills one table
 * without filters. Both add to what the buffer already holds, so its content on entry is part of
 * the result. Values are computed in double and rounded to float where the casts stand, so moving
 * a cast or regrouping a term can change the resulting bits.
 */
#include "tests/generator/reference/reference_synthesis.h"

#include "dsp/harmonic/angles.h"
#include "dsp/harmonic/filter_kinds.h"
#include "generator/harmonic_terms.h"
#include "generator/osc_band.h"

namespace vorlane::generator::reference {

using dsp::harmonic::kTwoPi;

namespace {
// The marks of one table: c counts from 1; a mark when i / (step * c) == 1.
class TableMarks {
public:
    explicit TableMarks(ProgressMarks& marks) : marks_(marks) {}
    // Must be called with i rising by one from 0. With a step of 51, marks fall at i = 51, 102 and
    // so on up to 510, ten for 512 samples. After each mark c_ grows and the integer quotient
    // drops back to 0 until the next multiple. The step is a divisor and must not be 0.
    void afterSample(long i) {
        if (i / (marks_.step() * c_) == 1) {
            marks_.write(1);
            ++c_;
        }
    }

private:
    ProgressMarks& marks_;
    long c_ = 1;
};
}  // namespace

void ReferenceSynthesizer::oscTables(const SynthesisSetup& setup, FilterMemory& memory, float* tables,
                                     ProgressMarks& marks) const {
    const SynthesisSettings& s = setup.settings;
    const HarmonicList& list = *setup.list;
    const int length = setup.osc_length;
    const float omega = static_cast<float>(static_cast<double>(kTwoPi) / static_cast<double>(length));
    for (int t = 0; t < setup.table_count; ++t) {
        const OscBand band = oscBand(setup, t);
        float* table = tables + static_cast<long>(t) * length;
        TableMarks table_marks(marks);
        for (int i = 0; i < length; ++i) {
            // The angle is multiplied out from i each time, so no rounding error builds up along
            // the table. The step itself has already been rounded to float.
            const double x = i * static_cast<double>(omega);
            for (int k = 1; k <= band.harmonics; ++k) {
                const float sigma = terms::sigma(k, band.np, s.m);
                const float e = terms::amplitudePower(list.amplitude[k - 1], s.k);
                const float y =
                    terms::harmonicValue(terms::phaseBase(list.phase[k - 1], setup.phase_shift), x, k, e, s.level);
                const float y_sigma = static_cast<float>(static_cast<double>(y) * static_cast<double>(sigma));
                // Some filter kinds store a harmonic number in the remembered slot and use it in
                // later calls. The slots are not reset between samples or tables, so the order of
                // the three loops affects the result. Each filter has its own slot.
                const float w1 = dsp::harmonic::filterWindow(s.filter[0].kind, k, band.corner[0], band.step[0],
                                                             memory.remembered[0]);
                const float w2 = dsp::harmonic::filterWindow(s.filter[1].kind, k, band.corner[1], band.step[1],
                                                             memory.remembered[1]);
                const float g = terms::gibbsFactor(k, band.np, s.gibbs_mode);
                // Moves y towards y_sigma by g times the Gibbs setting. With y = 1, y_sigma =
                // 0.98, g = 1 and a setting of 0.5 the result is 0.99; a setting of 0 leaves y
                // unchanged.
                const float y_gibbs = static_cast<float>(static_cast<double>(y) -
                                                         static_cast<double>(g) *
                                                             (static_cast<double>(y) - static_cast<double>(y_sigma)) *
                                                             static_cast<double>(s.gibbs));
                const float p1 = static_cast<float>(static_cast<double>(y_gibbs) * static_cast<double>(w1));
                // The level blends between unfiltered and filtered: 0.8 with a window of 0.5 and a
                // level of 0.5 gives 0.6. The second filter then works on this result, so the two
                // run in series.
                const float y1 = static_cast<float>(static_cast<double>(y_gibbs) -
                                                    (static_cast<double>(y_gibbs) - static_cast<double>(p1)) *
                                                        static_cast<double>(s.filter[0].level));
                const float p2 = static_cast<float>(static_cast<double>(y1) * static_cast<double>(w2));
                const float y2 =
                    static_cast<float>(static_cast<double>(y1) - (static_cast<double>(y1) - static_cast<double>(p2)) *
                                                                     static_cast<double>(s.filter[1].level));
                table[i] += y2;
            }
            table_marks.afterSample(i);
        }
    }
}

void ReferenceSynthesizer::lfoTable(const SynthesisSetup& setup, float* table, ProgressMarks& marks) const {
    const SynthesisSettings& s = setup.settings;
    const HarmonicList& list = *setup.list;
    const int length = setup.lfo_length;
    const float omega = static_cast<float>(static_cast<double>(kTwoPi) / static_cast<double>(length));
    int harmonics = lfoHarmonics(s);
    // The loop reads the list at k - 1, so a count above the list size would read past its end.
    // The cap comes before np, which must be one more than the harmonics really used.
    if (harmonics > kHarmonicListSize) harmonics = kHarmonicListSize;
    const float np = static_cast<float>(static_cast<double>(harmonics) + 1.0);
    TableMarks table_marks(marks);
    for (int i = 0; i < length; ++i) {
        const double x = i * static_cast<double>(omega);
        for (int k = 1; k <= harmonics; ++k) {
            const float sigma = terms::sigma(k, np, s.m);
            const float e = terms::amplitudePower(list.amplitude[k - 1], s.k);
            const float y =
                terms::harmonicValue(terms::phaseBase(list.phase[k - 1], setup.phase_shift), x, k, e, s.level);
            const float y_sigma = static_cast<float>(static_cast<double>(y) * static_cast<double>(sigma));
            // The full smoothing is taken here without the Gibbs factor of the OSC path, so a
            // setting of 1 gives y_sigma for every harmonic.
            const float d = static_cast<float>(static_cast<double>(y) - static_cast<double>(y_sigma));
            table[i] +=
                static_cast<float>(static_cast<double>(y) - static_cast<double>(d) * static_cast<double>(s.gibbs));
        }
        table_marks.afterSample(i);
    }
}

}  // namespace vorlane::generator::reference
