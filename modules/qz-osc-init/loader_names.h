#pragma once
// The names that tell the two loader plug-ins apart; everything else is shared. The loader is
// compiled once; each plug-in links it with its own names (loader_names_a.cpp, loader_names_b.cpp).
#include "common/wave_blocks.h"

namespace vorlane::wave_loader {

struct LoaderNames {
    const char* module_name;
    const char* about;
    vorlane::WaveBlockNames blocks;
};

extern const LoaderNames kLoaderNames;

}  // namespace vorlane::wave_loader
