// The notes of the modules that handle events and pictures: the note router and the scope.
#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

// The range on a pin decides whether a value is warned about; the value list only explains it.
// Voices 9 gives "is outside 0..8 (0 no note passes; 1..8 that many voices; above 8 acts as 8)",
// although the router has a defined answer to it. "Filtered Controller" has a range but no list,
// so its warning ends after "0..127". "Controller Filter" has a list but no range, so a value of
// 3, which acts as "never", passes without a warning.
std::vector<PinNote> routerPins() {
    return {
        pinNote("MIDI In", "messages to route"),
        pinNote("MIDI Out", "routed note messages and All Notes Off; nothing else is forwarded"),
        pinNote("Mode", "what happens to notes", "", "0..1",
                {{"0", "voice management on the incoming channel"},
                 {"1", "copies every note onto channels 1..3 (as many as Voices, at most 3)"},
                 {"other", "blocks every note"}},
                IntegerRange{0, 1}),
        pinNote("Voices", "voices in use, at most notes sounding at once", "", "0..8",
                {{"0", "no note passes"}, {"1..8", "that many voices"}, {"above 8", "acts as 8"}}, IntegerRange{0, 8}),
        pinNote("Rotate", "which free voice a new note takes", "", "0..1",
                {{"0", "the lowest free voice"}, {"1", "round robin"}, {"other", "as 0"}}, IntegerRange{0, 1}),
        pinNote("Steal", "what a new note does when every voice is busy", "", "0..2",
                {{"0", "is dropped"},
                 {"1", "releases the oldest voice"},
                 {"2", "releases the newest voice"},
                 {"other", "as 0"}},
                IntegerRange{0, 2}),
        pinNote("Filtered Controller", "with \"Controller Filter\" 1, the value 123 keeps incoming All Notes Off out",
                "", "0..127", {}, IntegerRange{0, 127}),
        pinNote("Controller Filter", "whether an incoming All Notes Off (controller 123) frees the voices", "", "0..2",
                {{"0", "always"}, {"1", "unless \"Filtered Controller\" is 123"}, {"other", "never"}}),
        pinNote("Enable", "whether MIDI is routed at all", "", "0..1",
                {{"1", "routes"}, {"other", "drops every message"}}, IntegerRange{0, 1}),
        pinNote("Channel", "the channel followed", "", "-1..15",
                {{"-1", "every channel"}, {"0..15", "only that channel (0 is MIDI channel 1)"}}, IntegerRange{-1, 15}),
    };
}

}  // namespace

// The ids are compared whole and with their case by findModuleNote, so they must be spelled
// exactly as the plug-ins report them, spaces included.
std::vector<ModuleNote> eventNotes() {
    // On the scope's "Time" pin 3 V, sample 0.3, captures 3 ms, which is 144 samples at 48 kHz;
    // the longest capture of 4800 samples lasts 100 ms at that rate. "Active" and "Show Info" list
    // only 1 and "other", so 0 is described by "other" and still lies inside the range, while 2
    // has the same effect as 0 but is warned about.
    return {
        {"QZ-MOD VORLANE", "MIDI note router: limits, assigns and steals voices, or copies notes onto channels",
         "Has no sound routine; it acts only when a message arrives or a setting changes (which sends All Notes "
         "Off).",
         routerPins()},
        {"TALVERNA SCOPE INFO",
         "oscilloscope: captures a stretch of a signal from a rising zero crossing",
         "Runs while \"Active\" is 1; any other value empties the picture and lets it sleep.",
         {
             pinNote("Wave", "the capture, 4800 signed bytes, for the panel"),
             pinNote("Signal", "the signal shown", "V", "-10..10 V fills the panel"),
             pinNote("Time", "capture length: 1 V is 1 ms (sample 1 is 10 ms), 0.25 ms to 4800 samples", "V",
                     "0..10 V"),
             pinNote("Info", "capture length, sample rate and \"Show Info\", for the panel"),
             pinNote("Active", "1 runs the scope", "", "0..1", {{"1", "runs"}, {"other", "stops and empties it"}},
                     IntegerRange{0, 1}),
             pinNote("Show Info", "1 shows the text line in the panel", "", "0..1",
                     {{"1", "shown"}, {"other", "hidden"}}, IntegerRange{0, 1}),
         }},
    };
}

}  // namespace vorlane::host
