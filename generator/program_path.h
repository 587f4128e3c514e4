#pragma once
// The path the generator finds its settings file from. A program path with a folder in it
// (`./QzTonecaster.exe`, `/opt/qz/QzTonecaster.exe`) is used as given. A bare name means the
// shell found the program through PATH, so the name says nothing of its folder: the program's
// own file is then read from /proc/self/exe, as Linux programs find themselves, and the bare
// name stays only where that link cannot be read.
#include <string>
#include <string_view>

namespace vorlane::generator {

std::string ownProgramPath(std::string_view argv0);

}  // namespace vorlane::generator
