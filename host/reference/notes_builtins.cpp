// The notes of the host's own modules. Their settings carry no range to warn about: the
// built-ins refuse a value outside it themselves.
#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

// Shared by the two MIDI modules below, so both describe a channel in the same words. Each pin
// note keeps its own copy. The entries are text for a reader: "0..15" is one label, not expanded
// or parsed in valueMeaningsText. Channels count from 0 here, so a musician's channel 10 is the
// value 9, and -1 is the one value that means all of them.
const std::vector<ValueMeaning> kChannel = {{"-1", "every channel"}, {"0..15", "only that channel (0 is channel 1)"}};

}  // namespace

// Each entry fills a ModuleNote by position: id, purpose, sleeps, pins. Reordering the fields of
// that struct would silently swap texts here, since the first three are all strings. In "Level"
// the two empty braces skip the value list and the valid range to reach silent_at_zero; an empty
// brace in the range's place means no range, not 0..0. No pin in this table carries a range, so
// outsideRangeText returns nothing for any of them.
std::vector<ModuleNote> builtinNotes() {
    // The texts mix volts and sample values, where sample 1 is 10 V. A signal with Scale 1, Level
    // 0.25 and Offset 0.5 swings between 0.25 and 0.75, which is 2.5 to 7.5 V. On the pitch scale
    // of midi-voice note 69 is 5 V, so note 81 is 6 V and note 60 is 4.25 V; a Bend Range of 2
    // semitones adds at most 2/12, about 0.17 V. A linear ramp over the points "0 0.35, 2 0.95"
    // passes 0.65, or 6.5 V, after one second.
    return {
        {"signal",
         "a test signal: sine, saw, square, noise or a constant",
         "Streams; \"constant\" announces one change and lets what follows rest.",
         {
             pinNote("Shape", "the waveform", "", "sine, saw, square, noise, constant"),
             pinNote("Frequency", "frequency of the periodic shapes", "Hz", "0..22050"),
             pinNote("Level", "peak as a sample value (1 is 10 V)", "x", "0..1", {}, {}, true),
             pinNote("Scale", "multiplies the shape after Level (Out = Scale x Level x shape + Offset)", "x"),
             pinNote("Offset", "added last, as a sample value (0.5 is 5 V): a sweep's centre", "V"),
             pinNote("Out", "the signal", "V"),
         }},
        {"wav-in",
         "plays one channel of a WAV file",
         "Streams the file, then zeros after its end.",
         {
             pinNote("File", "the WAV file, read whole before the run", "", "a path"),
             pinNote("Channel", "the channel played, 0 the first", "", "0 and up"),
             pinNote("Out", "the samples as they are in the file", "V"),
         }},
        {"midi-file",
         "plays the channel messages of a Standard MIDI File (type 0 or 1), tempo changes honoured",
         "Sends messages at their times; nothing to sleep.",
         {
             pinNote("File", "the MIDI file", "", "a path"),
             pinNote("Out", "the file's channel messages"),
         }},
        {"midi-voice",
         "one voice of a MIDI stream as pitch, gate and velocity",
         "Outputs change only when a note starts or ends.",
         {
             pinNote("MIDI In", "the MIDI stream (a router's \"MIDI Out\", a midi-file)"),
             pinNote("Channel", "the channel followed", "", "-1..15", kChannel),
             pinNote("Voice", "which voice of the 8-voice table this instance follows", "", "0..7"),
             pinNote("Pitch", "the note's pitch, 1 V per octave; note 69 (A4) is 5 V", "V"),
             pinNote("Gate", "10 V (sample 1) while the note is held, else 0", "V"),
             pinNote("Velocity", "note-on velocity / 127 as a sample value", "V", "0..1 (sample)"),
         }},
        {"midi-controls",
         "pitch bend, mod wheel, sustain pedal and expression of a MIDI stream",
         "Outputs change only when a controller message arrives.",
         {
             pinNote("MIDI In", "the MIDI stream"),
             pinNote("Channel", "the channel followed", "", "-1..15", kChannel),
             pinNote("Bend Range", "reach of a full pitch bend", "semitones", "0..24"),
             pinNote("Bend", "pitch bend, 1 V per octave (add it to a pitch)", "V"),
             pinNote("Mod Wheel", "controller 1 as a sample value 0..1", "V", "0..1 (sample)"),
             pinNote("Sustain", "controller 64: 1 while the pedal is down (64 and up), else 0", "V", "0 or 1 (sample)"),
             pinNote("Expression", "controller 11 as 0..1; 1 until one arrives", "V", "0..1 (sample)"),
         }},
        {"ramp",
         "a control sweep: breakpoints in time, joined by straight or exponential segments",
         "Streams while it moves; announces one change where it holds (before the first point, after the last, on a "
         "flat segment, at each step).",
         {
             pinNote("Points",
                     "time (s) and value pairs in time order: \"0 0.35, 2 0.95\" (values as samples or \"3.5 V\")", "",
                     "up to 1024 points"),
             pinNote("Curve",
                     "how the points are joined; exponential needs both ends of a segment non-zero and of one sign", "",
                     "linear, exponential"),
             pinNote(
                 "Step",
                 "0: a new value every sample; above 0, the value held for that many seconds, as events would step it",
                 "s", "0 and up"),
             pinNote("Out", "the sweep", "V"),
         }},
        {"envelope",
         "attack-decay-sustain-release envelope on a gate, 0..1",
         "Streams while it moves; holds still (one change) on the sustain level and at 0.",
         {
             pinNote("Gate", "high while above 0; a rise restarts the attack from the present level", "V"),
             pinNote("Attack", "time from the present level to 1", "s", "0 and up"),
             pinNote("Decay", "time from 1 down to the sustain level", "s", "0 and up"),
             pinNote("Sustain", "level held while the gate stays high", "x", "0..1"),
             pinNote("Release", "time from the present level to 0 after the gate falls", "s", "0 and up"),
             pinNote("Hold",
                     "the sustain pedal: while above 0, a gate that falls does not release; the release starts when "
                     "Hold falls",
                     "V"),
             pinNote("Out", "the envelope as a sample value 0..1 (a multiplier's gain)", "V", "0..1 (sample)"),
         }},
    };
}

}  // namespace vorlane::host
