// The notes of the modules that shape a signal: the multimode filter and the distortion.
#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

// The ranges here are text for a reader. No filter pin carries an IntegerRange, so
// outsideRangeText stays quiet even for a Mode above 31. With 1 V per octave and 5 V near 400 Hz,
// a Cutoff of 6 V lies near 800 Hz and 4 V near 200 Hz, before the chosen mode applies its own
// limits.
std::vector<PinNote> filterPins() {
    return {
        pinNote("In", "the signal filtered", "V"),
        pinNote("Cutoff",
                "cutoff pitch, 1 V per octave (5 V lies near 400 Hz); each mode keeps it within its own range", "V",
                "0..10 V"),
        pinNote("Res", "resonance: 0 V none, 10 V the most; values outside 0..10 V are not meant", "V", "0..10 V"),
        pinNote("Out", "the filtered signal", "V"),
        pinNote("Mode",
                "the filter: ladder modes (NoRes..HP), state-variable (Sv*, *CS, Rsv*), oversampled "
                "saturating (marked *); -- passes the input unchanged",
                "", "0..31"),
        pinNote("Voice", "a rise above 0 clears the filter's state (a new voice)", "V", "above 0 is high"),
        pinNote("SVF Poles",
                "two-section state-variable modes (Sv*, Rsv*): 0 V one section (two poles), 10 V two in series (four "
                "poles), between a blend",
                "V", "0..10 V"),
    };
}

// Pins the module does not read are listed too, so a lookup finds a note saying so and does not
// return null. Gain and Level multiply each other and both carry the silent flag: with "Dist On"
// off, In 0.4, Gain 0.5 and Level 0.5 give 0.1, which is 1 V. The "over" values hold two choices
// in one number: 0 to 2 are curve A and 3 to 5 curve B, each in the order 1x, 2x, 4x, so 4 is
// curve B at 2x.
std::vector<PinNote> distortionPins() {
    return {
        pinNote("In", "the signal shaped", "V"),
        pinNote("Distortion", "how much of the shaped signal replaces the dry one: 0 V dry, 10 V fully shaped", "V",
                "0..10 V"),
        pinNote("Limiter", "not read"),
        pinNote("Out", "In x \"Boost in\", shaped, then x Gain x Level", "V"),
        pinNote("Dist On", "off bypasses the shaping: Out = Gain x In x Level", "", "0..1",
                {{"0", "off"}, {"1", "on"}}),
        pinNote("Gain", "output factor; 10 V (sample 1) is x1. At its default 0 the module is silent", "V", "0..10 V",
                {}, {}, true),
        pinNote("Level", "second output factor, as Gain; a static 0 puts the module to sleep", "V", "0..10 V", {}, {},
                true),
        pinNote("Soft", "curve A only: 0 V a hard knee, 10 V a soft one that spares small signals", "V", "0..10 V"),
        pinNote("Boost in", "input factor before shaping; 10 V (sample 1) is x1, the default 1 V is x0.1", "V",
                "0..10 V"),
        pinNote("Boost out", "not read"),
        pinNote("over", "shaping curve A (exponential and tanh blend) or B (tanh), at 1x, 2x or 4x oversampling", "",
                "0..5", {{"0", "x1 A"}, {"1", "x2 A"}, {"2", "x4 A"}, {"3", "x1 B"}, {"4", "x2 B"}, {"5", "x4 B"}}),
        pinNote("Voice", "a rise above 0 clears the oversampling filters (a new voice)", "V", "above 0 is high"),
    };
}

}  // namespace

// The pin tables come from the two helpers above; each call builds new vectors, and allModuleNotes
// keeps the joined copy.
std::vector<ModuleNote> shapingNotes() {
    return {
        {"QZ-LPF over Vorlane", "32-mode filter: ladder, state-variable and oversampled saturating modes",
         "Sleeps one block after \"In\" falls static at 0; wakes when \"In\" streams again.", filterPins()},
        {"QZ-DIST5", "waveshaping distortion with two curves, 1x, 2x or 4x oversampled",
         "Silent and asleep after one block when neither \"In\" nor \"Level\" streams, or either is static at 0; "
         "a change wakes it.",
         distortionPins()},
    };
}

}  // namespace vorlane::host
