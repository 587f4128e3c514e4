// QzTonecaster: computes one wave file of the wave set from the designer's settings.
#include <csignal>
#include <cstdio>
#include <string>

#include "generator/fast_synthesis.h"
#include "generator/generator_run.h"
#include "generator/program_path.h"

int main(int argc, char** argv) {
    const std::string program = vorlane::generator::ownProgramPath(argc > 0 && argv[0] != nullptr ? argv[0] : "");
    // A write past the file-size limit then fails (and the run says so, removing its temporary
    // file) instead of killing the program half-way through the wave file.
    std::signal(SIGXFSZ, SIG_IGN);
    const vorlane::generator::FastSynthesizer synthesizer;
    const int status = vorlane::generator::runGenerator(program, stdout, synthesizer);
    std::fflush(stdout);
    return status;
}
