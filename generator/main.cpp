// QzTonecaster: computes one wave file of the wave set from the designer's settings.
#include <cstdio>

#include "generator/fast_synthesis.h"
#include "generator/run.h"

int main(int argc, char** argv) {
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    const qz::FastSynthesizer synthesizer;
    const int status = qz::run_generator(program, stdout, synthesizer);
    std::fflush(stdout);
    return status;
}
