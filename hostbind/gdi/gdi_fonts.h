#pragma once
// Fonts: every face name maps to the monospace font the host ships
// (DejaVu Sans Mono), which stands in for "Terminal" and its kin.
#include "hostbind/gdi/gdi_records.h"

namespace vorlane::gdi {

inline constexpr const char* kMonospaceFamily = "DejaVu Sans Mono";

// A font object (not yet registered) for a font description; nullptr when out of memory.
Object* make_font(const LOGFONTA& description);

// A font object of the monospace font with the given character height in pixels.
Object* make_font_of_height(int character_height);

}  // namespace vorlane::gdi
