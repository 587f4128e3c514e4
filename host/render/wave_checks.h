#pragma once
// Wave loaders and their oscillators meet only through shared memory blocks, so a loader that
// found no file, or an oscillator that reads at another quality, plays silence or noise without a
// word from either module. The host knows every instance's settings and names the mismatch.
#include <functional>
#include <string>

#include "host/api/host.h"

namespace vorlane::host {

// Warns about every loader slot that did not (or, before a run, would not) load its wave file,
// naming the file looked for and why, and about loaders and oscillators that do not match: a
// loader with no oscillator of its kind, an oscillator with no loader, different qualities.
// `ran`: the render has run, so the loaders' outputs tell which slots loaded; before a run only
// settings the patch gives (not wired) are examined.
void warnAboutWaves(Host& host, bool ran, const std::function<void(const std::string&)>& warn);

}  // namespace vorlane::host
