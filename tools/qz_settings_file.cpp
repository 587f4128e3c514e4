// qz-settings-file: writes the generator's settings file, QzTonecaster.ini, from its four paths
// in the layout the designer writes (common/settings_file.h), for a data folder laid out by a
// script rather than by the designer.
//
//   qz-settings-file OUTPUT DATA_FILE TARGET MIX2 MIX1
#include <cstdio>

#include "common/replace_file.h"
#include "common/settings_file.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: qz-settings-file OUTPUT DATA_FILE TARGET MIX2 MIX1\n"
                     "Writes OUTPUT (normally QzTonecaster.ini beside QzTonecaster.exe): the data file, the\n"
                     "target wave file and the two mix waveform files (lines 1-4), then the four fixed lines.\n");
        return 2;
    }
    const std::string text = vorlane::settingsFileText({argv[2], argv[3], argv[4], argv[5]});
    if (const std::error_code error =
            vorlane::replaceFileWith(argv[1], text.data(), text.size(), vorlane::FileMode::kText)) {
        std::fprintf(stderr, "qz-settings-file: cannot write \"%s\": %s\n", argv[1], error.message().c_str());
        return 1;
    }
    return 0;
}
