#pragma once
// Whether the target wave file a settings file names lies inside the folder of its data file.
// The designer writes full paths into QzTonecaster.ini, so a data folder copied elsewhere (or
// a settings file carried along with it) still names the wave set it was exported from, and
// the generator would overwrite that one.
#include <string>

namespace vorlane::generator {

// Paths as the settings file holds them (backslashes allowed); compared after resolving `.`,
// `..` and symbolic links of the parts that exist. True when either is empty.
bool targetInsideDataFolder(const std::string& data_file, const std::string& target);

}  // namespace vorlane::generator
