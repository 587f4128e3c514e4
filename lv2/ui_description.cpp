#include "lv2/ui_description.h"

#include <sstream>

#include "lv2/ui/panel_messages.h"

namespace vorlane::lv2 {

namespace {

constexpr const char* kUiPrefixes =
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n";

}  // namespace

std::string notifyPortTurtle(uint32_t index) {
    std::ostringstream port;
    port << "[\n        lv2:index " << index << " ;\n        lv2:symbol \"" << kNotifySymbol
         << "\" ;\n        lv2:name \"Panel\" ;\n        a atom:AtomPort, lv2:OutputPort ;\n"
            "        atom:bufferType atom:Sequence ;\n        atom:supports atom:Object ;\n"
            "        <http://lv2plug.in/ns/ext/resize-port#minimumSize> "
         << kPanelPortBytes << "\n    ]";
    return port.str();
}

std::string uiLinkTurtle() { return std::string(" ;\n    <http://lv2plug.in/ns/extensions/ui#ui> <") + kUiUri + ">"; }

std::string uiManifestTurtle() {
    std::ostringstream manifest;
    manifest << "<" << kUiUri << ">\n    a <http://lv2plug.in/ns/extensions/ui#X11UI> ;\n"
             << "    <http://lv2plug.in/ns/lv2core#binary> <" << kUiBinary << "> ;\n"
             << "    <http://www.w3.org/2000/01/rdf-schema#seeAlso> <ui.ttl> .\n\n";
    return manifest.str();
}

std::string uiTurtle(const std::vector<std::string>& plugin_uris) {
    std::ostringstream ttl;
    ttl << kUiPrefixes << "<" << kUiUri
        << ">\n    a ui:X11UI ;\n    lv2:requiredFeature urid:map, ui:idleInterface ;\n"
           "    lv2:optionalFeature ui:parent, ui:resize, opts:options ;\n"
           "    opts:supportedOption ui:scaleFactor ;\n"
           "    lv2:extensionData ui:idleInterface, ui:resize";
    for (const std::string& uri : plugin_uris)
        ttl << " ;\n    ui:portNotification [\n        ui:plugin <" << uri << "> ;\n        lv2:symbol \""
            << kNotifySymbol << "\" ;\n        ui:protocol atom:eventTransfer\n    ]";
    ttl << " .\n";
    return ttl.str();
}

}  // namespace vorlane::lv2
