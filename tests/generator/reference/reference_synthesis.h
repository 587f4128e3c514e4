#pragma once
// The synthesis loops as plainly written: for every table, every sample, every harmonic,
// every term evaluated afresh, one thread. The tests prove the program's fast engine gives
// the same bits; the benchmark measures the two side by side.
#include "generator/synthesizer.h"

namespace vorlane::generator::reference {

class ReferenceSynthesizer final : public Synthesizer {
public:
    void oscTables(const SynthesisSetup& setup, FilterMemory& memory, float* tables,
                   ProgressMarks& marks) const override;
    void lfoTable(const SynthesisSetup& setup, float* table, ProgressMarks& marks) const override;
};

}  // namespace vorlane::generator::reference
