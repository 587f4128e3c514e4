#pragma once
// What every plug-in of the bundle says of itself besides its ports: the project it belongs to,
// its licence and version, and the port groups of its audio. The Turtle prefixes doap, lv2, pg
// and foaf must be declared by the file these lines go into.
#include <string>

namespace vorlane::lv2 {

// The project "Vorlane" with its licence and maintainer, once per file.
std::string projectDescription();
// The lines a plug-in carries after its classes (name, licence, project, version), each ending
// in " ;".
std::string pluginCredits(const std::string& name);
// A port group of audio ports: "in" or "out", stereo or mono; an output of an effect has the
// input as its source.
std::string portGroup(const std::string& plugin_uri, bool input, int channels, bool from_input);
// The lines that put an audio port into its group, with its channel's designation.
std::string groupMembership(const std::string& plugin_uri, bool input, int channels, int channel);

}  // namespace vorlane::lv2
