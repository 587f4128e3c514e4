#pragma once
// The fuzzer keeps coverage counters inside every instrumented library it has seen loaded; a
// plug-in that the host unloads (its last handle closed) would take those counters with it.
// Loading every plug-in of the folder once, never to be unloaded, keeps them in place: the
// host's own loads and unloads then only count references.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vorlane::fuzz {

inline void keepPluginsLoaded(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".so") continue;
        const auto file = std::filesystem::absolute(entry.path()).lexically_normal();
        if (::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", file.c_str(), ::dlerror());
            std::abort();
        }
    }
}

}  // namespace vorlane::fuzz
