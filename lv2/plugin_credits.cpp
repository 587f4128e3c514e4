#include "lv2/plugin_credits.h"

#include <sstream>

#include "lv2/turtle.h"

namespace vorlane::lv2 {

namespace {

// Who makes the plug-ins, under which licence, in which version. The maintainer is the
// project's (doap:maintainer belongs to a project; hosts look there for a plug-in's author);
// the version is the build's (minor and micro of the project's).
constexpr const char* kProjectUri = "urn:vorlane:project";
constexpr const char* kLicense = "<http://opensource.org/licenses/MIT>";
constexpr const char* kMaintainer = "[ a foaf:Organization ; foaf:name \"Vorlane developers\" ]";

}  // namespace

std::string projectDescription() {
    std::ostringstream project;
    project << "<" << kProjectUri << ">\n    a doap:Project ;\n    doap:name \"Vorlane\" ;\n    doap:license "
            << kLicense << " ;\n    doap:maintainer " << kMaintainer << " .\n\n";
    return project.str();
}

// The lines every plug-in carries after its classes, each ending in " ;".
std::string pluginCredits(const std::string& name) {
    std::ostringstream credits;
    credits << "    doap:name " << turtleString(name) << " ;\n    doap:license " << kLicense << " ;\n    lv2:project <"
            << kProjectUri << "> ;\n    lv2:minorVersion " << VORLANE_VERSION_MINOR << " ;\n    lv2:microVersion "
            << VORLANE_VERSION_MICRO << " ;\n";
    return credits.str();
}

// A port group of audio ports: "in" or "out", stereo or mono; an output of an effect has the
// input as its source.
std::string portGroup(const std::string& plugin_uri, bool input, int channels, bool from_input) {
    std::ostringstream group;
    group << "<" << plugin_uri << (input ? "#in" : "#out") << ">\n    a "
          << (channels == 2 ? "pg:StereoGroup" : "pg:MonoGroup") << ", " << (input ? "pg:InputGroup" : "pg:OutputGroup")
          << " ;\n    lv2:symbol " << (input ? "\"in\"" : "\"out\"") << " ;\n    rdfs:label "
          << (input ? "\"Input\"" : "\"Output\"");
    if (from_input) group << " ;\n    pg:source <" << plugin_uri << "#in>";
    group << " .\n\n";
    return group.str();
}

// An audio port's place in its group.
std::string groupMembership(const std::string& plugin_uri, bool input, int channels, int channel) {
    const char* designation = channels == 1 ? "pg:center" : channel == 0 ? "pg:left" : "pg:right";
    return std::string("        pg:group <") + plugin_uri + (input ? "#in" : "#out") + "> ;\n        lv2:designation " +
           designation + " ;\n";
}

}  // namespace vorlane::lv2
