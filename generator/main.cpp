// QzTonecaster: computes one wave file of the wave set from the designer's settings.
#include <cstdio>

#include "generator/fast_synthesis.h"
#include "generator/run.h"

int main(int argc, char** argv) {
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    const vorlane::generator::FastSynthesizer synthesizer;
    const int status = vorlane::generator::runGenerator(program, stdout, synthesizer);
    std::fflush(stdout);
    return status;
}
