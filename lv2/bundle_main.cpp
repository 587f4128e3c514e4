// vorlane_lv2_ttl BUNDLE: writes the .ttl files of the bundle folder BUNDLE, whose module
// folder already holds the plug-in files it wraps. Run by the build.
#include <cstdio>
#include <exception>

#include "lv2/bundle_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlane_lv2_ttl BUNDLE\n");
        return 2;
    }
    try {
        vorlane::lv2::writeBundleDescription(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane_lv2_ttl: %s\n", error.what());
        return 1;
    }
    return 0;
}
