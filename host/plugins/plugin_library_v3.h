#pragma once
// Version-3 side of plug-in loading (kept apart so the version-2 path stays small).
namespace gmpi {
class IMpFactory;
}

namespace vorlane::host {
void releaseFactory(gmpi::IMpFactory* factory);
}
