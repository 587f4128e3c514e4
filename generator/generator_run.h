#pragma once
// One run of the generator, from the banner to the written wave file.
#include <cstdio>
#include <string_view>

#include "generator/synthesizer.h"

namespace vorlane::generator {

// Runs the generator as the program at `program_path` (its settings file lies beside it),
// writing console text to `console`. Returns the exit status: 0 when a wave file was
// written, 1 otherwise.
int runGenerator(std::string_view program_path, std::FILE* console, const Synthesizer& synthesizer);

}  // namespace vorlane::generator
