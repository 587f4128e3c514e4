#pragma once
// What the driver asks of a synthesis engine: the raw OSC tables or the raw LFO table of a
// run, added into zeroed (or pre-loaded) tables, with the progress marks written on the way.
// The program uses the fast engine; the tests and the benchmark also run the reference loops.
#include "generator/harmonic_list.h"
#include "generator/progress_marks.h"
#include "generator/run_settings.h"

namespace vorlane::generator {

struct SynthesisSetup {
    const HarmonicList* list;
    SynthesisSettings settings;
    float phase_shift;  // gp of the mix settings (0 when mixing is off)
    int table_count;    // N
    int osc_length;     // L of an OSC table
    int lfo_length;     // length of the LFO table
};

// The harmonic each notch filter last saw below its corner; it carries from table to table.
struct FilterMemory {
    float remembered[2] = {0.0f, 0.0f};
};

class Synthesizer {
public:
    virtual ~Synthesizer() = default;
    // tables: N consecutive tables of osc_length samples.
    virtual void oscTables(const SynthesisSetup& setup, FilterMemory& memory, float* tables,
                           ProgressMarks& marks) const = 0;
    // table: lfo_length samples.
    virtual void lfoTable(const SynthesisSetup& setup, float* table, ProgressMarks& marks) const = 0;
};

}  // namespace vorlane::generator
