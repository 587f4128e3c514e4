#pragma once
// What `vorlane info` shows of a voice section and of the note each voice has; neither lives in
// a plug-in file or the built-ins' registry.
#include "host/pins/module_info.h"

namespace vorlane::host {

// The section's inputs ("MIDI In", "Channel"); its outputs are the sums a patch names.
ModuleInfo voiceSectionInfo();
// The note of one voice: "Pitch", "Gate", "Velocity", "Active".
const ModuleInfo& voiceNoteInfo();

}  // namespace vorlane::host
