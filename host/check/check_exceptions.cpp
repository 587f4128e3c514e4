/*
 * Keeps two constant tables of known module behaviour, one for file work while processing and one
 * for non-finite output, and searches each by exact module name; a null answer means that no
 * exception applies.
 */
#include "host/check/check_exceptions.h"

namespace vorlane::host::check {

namespace {

constexpr FileWorkException kFileWork[] = {
    {"TonecasterGUI-DRAW",
     {"Save Datas", nullptr},
     "a rising step to 1.0 writes the settings block and the generator's settings file from the process routine"},
    {"QZ Folder Recall",
     {"File Name", "Default File"},
     "a new name or fallback choice is resolved and the file tried for opening, on the DSP side when the values "
     "arrive (inside the process call of a version-3 module)"},
};

constexpr OutputException kOutputs[] = {
    {"QZ-LPF over Vorlane", "Res", 0.0, 1.0,
     "resonance beyond 1 (unbounded by the modes) drives the feedback modes past self-oscillation: the output grows "
     "without bound"},
};

}  // namespace

const FileWorkException* fileWorkException(const std::string& module) {
    // Compares the text, not the pointers, and the first match wins, so a second entry for one
    // module would never be reached.
    for (const FileWorkException& entry : kFileWork)
        if (module == entry.module) return &entry;
    return nullptr;
}

const OutputException* outputException(const std::string& module) {
    for (const OutputException& entry : kOutputs)
        if (module == entry.module) return &entry;
    return nullptr;
}

}  // namespace vorlane::host::check
