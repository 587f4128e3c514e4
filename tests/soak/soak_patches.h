#pragma once
// The patch files the soak and the race switch "Vorlane Patch" between: the bundled
// instrument's patch in a few variations (filter modes, envelopes, voice counts, macros bound),
// beside a copy of its wave set, and a few that must be refused (JSON cut short, an unknown
// module) with a path that names no file at all. Every refused one has "broken" in its path.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlane::test::soak {

struct SoakPatches {
    std::vector<std::string> playable;
    std::vector<std::string> broken;
};

// Writes them into `folder` (made if missing) from the bundle's own patch and waves.
SoakPatches writeSoakPatches(const std::filesystem::path& bundle, const std::filesystem::path& folder);

inline bool isBrokenPatchMessage(const std::string& message) { return message.find("broken") != std::string::npos; }

}  // namespace vorlane::test::soak
