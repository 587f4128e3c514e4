#pragma once
// The wave sets a built patch's wave loaders will read, checked before anything plays: the
// loaders themselves say nothing when a file is missing, of another quality, cut short or damaged
// (a NaN or an infinity in its tables): the oscillators then play silence or a half-written table. Throws HostError naming the loader
// and the file at fault. A loader whose "Datas Path" is wired gets its path at run time and is
// not checked.
#include "host/api/host.h"

namespace vorlane::lv2 {

void checkWaveSets(host::Host& host);

}  // namespace vorlane::lv2
