#pragma once
// The panel in the bundle's description: the instrument's notify port and the UI that shows it
// (a separate binary, lv2/ui/), for every plug-in that names it.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::lv2 {

// The notify output port (an atom sequence to the panel), as a Turtle port node.
std::string notifyPortTurtle(uint32_t index);
// " ;\n    ui:ui <…>" to add to a plug-in's description.
std::string uiLinkTurtle();
// The UI's entry in manifest.ttl, and ui.ttl: the binary, its features, and the notify port of
// every plug-in (full URIs) it listens to.
std::string uiManifestTurtle();
std::string uiTurtle(const std::vector<std::string>& plugin_uris);

inline constexpr const char* kNotifySymbol = "notify";

}  // namespace vorlane::lv2
