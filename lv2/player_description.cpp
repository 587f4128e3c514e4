/*
 * Builds, as one string, the Turtle text that tells an LV2 host what the patch player offers.
 * describePlayer appends to a single stream in document order: prefixes, project, port groups,
 * parameters, then the plug-in's own statement, whose port list grows one bracketed node at a time
 * until the last full stop closes it. The instrument and the effect share this path; the flag
 * picks the URI, class and names, and adds the input group and two input ports. Port indices and
 * property URIs come from shared constants, which keeps them in step with other code that uses
 * those constants.
 */
#include "lv2/player_description.h"

#include <sstream>

#include "lv2/patch_player.h"
#include "lv2/plugin_credits.h"
#include "lv2/port_table.h"
#include "lv2/ui_description.h"

namespace vorlane::lv2 {

namespace {

// Goes out before anything else, since Turtle accepts a prefixed name only after its prefix is
// declared. The text from projectDescription and portGroup depends on it too, for doap, foaf, pg,
// lv2 and rdfs names.
constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix patch: <http://lv2plug.in/ns/ext/patch#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix work: <http://lv2plug.in/ns/ext/worker#> .\n\n";

// Room on the notify port for the path, sixteen labels and a message to the panel.
constexpr int kNotifyBytes = 32768;

// Counts from 1, unlike the engine's 0-based label index: macro 1 gives
// <urn:vorlane:lv2:patch#macro_1>.
std::string macroUri(int macro) { return std::string("<") + kPlayerMacroProperty + std::to_string(macro) + ">"; }

// Starts with a comma, so the port list must already hold an entry, and leaves the list open for
// the next one. The symbol and name are written without escaping, so they must hold no quotes or
// backslashes.
void audioPort(std::ostream& out, const std::string& plugin_uri, uint32_t index, const char* symbol, const char* name,
               bool input, int channel) {
    out << ", [\n        a lv2:AudioPort, lv2:" << (input ? "InputPort" : "OutputPort") << " ;\n"
        << groupMembership(plugin_uri, input, 2, channel) << "        lv2:index " << index
        << " ;\n        lv2:symbol \"" << symbol << "\" ;\n        lv2:name \"" << name << "\"\n    ]";
}

}  // namespace

std::string describePlayer(bool effect) {
    // Also the base of the group URIs: portGroup appends #out or #in, and pg:mainOutput and
    // pg:mainInput further down must name the same nodes.
    const std::string uri = std::string(kUriBase) + (effect ? kPlayerFxKey : kPlayerKey);
    std::ostringstream out;
    out << kPrefixes << projectDescription() << portGroup(uri, false, 2, false);
    if (effect) out << portGroup(uri, true, 2, false);
    out << "<" << kPlayerFileProperty
        << ">\n    a lv2:Parameter ;\n    rdfs:label \"Patch file\" ;\n    rdfs:comment \"A Vorlane patch (JSON) with "
           "an \\\"lv2\\\" object\" ;\n    rdfs:range atom:Path .\n\n";
    for (int m = 1; m <= kMacroCount; ++m)
        out << macroUri(m) << "\n    a lv2:Parameter ;\n    rdfs:label \"Macro " << m
            << " does\" ;\n    rdfs:range atom:String .\n\n";
    out << "<" << uri << ">\n    a " << (effect ? "lv2:Plugin" : "lv2:Plugin, lv2:InstrumentPlugin") << " ;\n"
        << pluginCredits(effect ? "Vorlane Patch FX" : "Vorlane Patch") << "    pg:mainOutput <" << uri << "#out> ;\n";
    if (effect) out << "    pg:mainInput <" << uri << "#in> ;\n";
    out << "    rdfs:comment \""
        << (effect ? "Any Vorlane patch as a stereo effect, played live" : "Any Vorlane patch, played live")
        << "\" ;\n    lv2:requiredFeature urid:map, work:schedule ;\n"
           "    lv2:optionalFeature lv2:hardRTCapable, opts:options, log:log ;\n"
           "    lv2:extensionData work:interface, state:interface ;\n"
           "    opts:supportedOption bufsz:maxBlockLength ;\n"
           "    patch:writable <"
        << kPlayerFileProperty << "> ;\n    patch:readable ";
    // These must be the URIs declared as parameters above, so both loops run over the same range.
    // The file property is writable as well, while the macro labels can only be read.
    for (int m = 1; m <= kMacroCount; ++m) out << (m == 1 ? "" : ", ") << macroUri(m);
    out << " ;\n    lv2:port [\n        a lv2:InputPort, atom:AtomPort ;\n        atom:bufferType atom:Sequence ;\n"
           "        atom:supports midi:MidiEvent, patch:Message ;\n        lv2:designation lv2:control ;\n"
           "        lv2:index "
        << kPlayerControlPort
        << " ;\n        lv2:symbol \"control\" ;\n        lv2:name \"Control\"\n    ], [\n"
           "        a lv2:OutputPort, atom:AtomPort ;\n        atom:bufferType atom:Sequence ;\n"
           "        atom:supports patch:Message ;\n        lv2:designation lv2:control ;\n        rsz:minimumSize "
        << kNotifyBytes << " ;\n        lv2:index " << kPlayerNotifyPort
        << " ;\n        lv2:symbol \"notify\" ;\n        lv2:name \"Notify\"\n    ]";
    audioPort(out, uri, kPlayerLeftPort, "out_left", "Left", false, 0);
    audioPort(out, uri, kPlayerRightPort, "out_right", "Right", false, 1);
    // Indices run on without gaps from kPlayerFirstMacro: macro 1 takes that index and macro 16
    // takes it plus 15. The range stays 0 to 1 whatever patch is loaded; MacroBinding::pinValue
    // maps it to the patch's own range.
    for (int m = 1; m <= kMacroCount; ++m)
        out << ", [\n        a lv2:ControlPort, lv2:InputPort ;\n        lv2:index "
            << kPlayerFirstMacro + static_cast<uint32_t>(m - 1) << " ;\n        lv2:symbol \"macro_" << m
            << "\" ;\n        lv2:name \"Macro " << m
            << "\" ;\n        lv2:default 0.0 ;\n        lv2:minimum 0.0 ;\n        lv2:maximum 1.0 ;\n        "
               "units:unit units:coef\n    ]";
    if (effect) {
        audioPort(out, uri, kPlayerLeftInPort, "in_left", "Left In", true, 0);
        audioPort(out, uri, kPlayerRightInPort, "in_right", "Right In", true, 1);
    }
    // The full stop ends the whole plug-in statement, so the link text must continue its list of
    // predicates after the last port.
    out << uiLinkTurtle() << " .\n";
    return out.str();
}

}  // namespace vorlane::lv2
