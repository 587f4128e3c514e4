/*
 * Fills a run's paths from the shared settings reader, leaving them untouched on failure.
 */
#include "generator/settings_file.h"

#include "common/settings_file.h"

namespace vorlane::generator {

bool readSettingsFile(const std::string& path, RunPaths& paths) {
    const auto read = vorlane::readSettingsFile(path);
    if (!read) return false;
    // Positional, so the order must match RunPaths.
    paths = {read->data, read->target, read->mix_wave2, read->mix_wave1};
    return true;
}

}  // namespace vorlane::generator
