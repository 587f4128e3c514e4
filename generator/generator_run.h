#pragma once
// One run of the generator, from the banner to the written wave file.
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "generator/synthesizer.h"

namespace vorlane::generator {

// The working storage of runs (up to about 4 MB: a whole wave set's tables, twice). Each run
// takes it zeroed, as freshly allocated, so a caller that runs the generator many times in one
// process (the fuzz target) may keep one for all its runs and spare the allocations.
class RunStorage {
public:
    // The output, mix and rotation buffers of one run, zeroed, of the family's sizes; grows the
    // storage when it is smaller.
    struct Buffers {
        std::span<float> output;
        std::span<float> mix;
        std::span<float> rotation;
    };
    Buffers prepare(bool osc);

private:
    std::vector<float> output_;
    std::vector<float> mix_;
    std::vector<float> rotation_;
};

// Runs the generator as the program at `program_path` (its settings file lies beside it),
// writing console text to `console`. Returns the exit status: 0 when a wave file was
// written, 1 otherwise.
int runGenerator(std::string_view program_path, std::FILE* console, const Synthesizer& synthesizer);
// The same with storage the caller keeps.
int runGenerator(std::string_view program_path, std::FILE* console, const Synthesizer& synthesizer,
                 RunStorage& storage);

}  // namespace vorlane::generator
