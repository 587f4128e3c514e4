#pragma once
// The synthesis loops as plainly written: for every table, every sample, every harmonic,
// every term evaluated afresh, one thread. The tests prove the program's fast engine gives
// the same bits; the benchmark measures the two side by side.
#include "generator/synthesizer.h"

namespace qz::reference {

class ReferenceSynthesizer final : public Synthesizer {
public:
    void osc_tables(const SynthesisSetup& setup, FilterMemory& memory, float* tables,
                    ProgressMarks& marks) const override;
    void lfo_table(const SynthesisSetup& setup, float* table, ProgressMarks& marks) const override;
};

}  // namespace qz::reference
