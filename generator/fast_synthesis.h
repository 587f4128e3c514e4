#pragma once
// The program's synthesis engine. It gives the same bits as evaluating every term per
// (table, sample, harmonic), but:
//  - terms that depend only on the table and the harmonic (sigma factor, Gibbs factor,
//    filter windows with the notch filters' remembered harmonic) are computed once per table;
//  - the harmonic value of a (harmonic, sample) pair, which no table changes, is computed once
//    and added into every table that uses that harmonic, each sample still summed in
//    ascending harmonic order;
//  - the samples are shared out in chunks between threads; progress marks stay in order.
#include "generator/synthesizer.h"

namespace vorlane::generator {

class FastSynthesizer final : public Synthesizer {
public:
    // threads 0: one per hardware thread.
    explicit FastSynthesizer(unsigned threads = 0) : threads_(threads) {}
    void oscTables(const SynthesisSetup& setup, FilterMemory& memory, float* tables,
                   ProgressMarks& marks) const override;
    void lfoTable(const SynthesisSetup& setup, float* table, ProgressMarks& marks) const override;

private:
    unsigned threads_;
};

}  // namespace vorlane::generator
