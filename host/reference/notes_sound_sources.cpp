// The wave chain's notes: designer, wave loaders, oscillators, display, path memory.
#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

// For pins where 0 is off. "Loop Grp" in the designer counts the other way round and must keep its
// own list.
const std::vector<ValueMeaning> kOnOff = {{"0", "off"}, {"1", "on"}};
// The loaders, oscillators, display and designer share this list, so one number means the same
// table layout in each. Totals grow quickly: 30 x 512 is 15360 samples, 60 x 2048 is 122880 and
// 120 x 4096 is 491520. Numbering starts at 1; 0 has no meaning listed.
const std::vector<ValueMeaning> kQuality = {
    {"1", "LOW: 30 tables of 512 samples"}, {"2", "MED: 60 tables of 2048"}, {"3", "HI: 120 tables of 4096"}};
// The numbering is common to the loader, display and designer pins, so a family written by the
// designer is chosen by the same number in a loader.
const std::vector<ValueMeaning> kWaveFamily = {{"0", "sine"}, {"1", "tri"}, {"2", "saw"}, {"3", "sqr"}, {"4", "free"}};

// Both loader modules use this table. Apart from the shared blocks, a loader reaches its
// oscillator through the three Test pins, which the oscillator uses as gains. A wave whose file
// was missing gets the gain 0.000001, so a 10 V peak shrinks to 0.00001 V and is inaudible, while
// the other waves play at full level.
std::vector<PinNote> loaderPins() {
    return {
        pinNote("Datas Path", "full path of the data file data.qzw; its folder holds the wave-set folders", "",
                "a path ending in data.qzw"),
        pinNote("Update Waveform", "on: every input change reloads all three slots", "", "0..1", kOnOff),
        pinNote("Wave Quality", "table size of the wave set read; must match the oscillator's", "", "1..3", kQuality),
        pinNote("Waveform 1", "wave family of wave 1", "", "0..4", kWaveFamily),
        pinNote("Wave Number 1", "number of wave 1 within its family (the file osc-FAMILY-NUMBER.qzw)", "", "0..255"),
        pinNote("Waveform 2", "wave family of wave 2", "", "0..4", kWaveFamily),
        pinNote("Wave Number 2", "number of wave 2 within its family", "", "0..255"),
        pinNote("Sub", "wave family of the sub wave", "", "0..4", kWaveFamily),
        pinNote("Sub Number", "number of the sub wave within its family", "", "0..255"),
        pinNote("Test1",
                "1 when wave 1 loaded, 0.000001 when its file was missing; wire it to the oscillator's \"Test1\"", "x",
                "0.000001 or 1"),
        pinNote("Test2", "the same for wave 2; wire it to the oscillator's \"Test2\"", "x", "0.000001 or 1"),
        pinNote("Test3", "the same for the sub wave; wire it to the oscillator's \"Test3\"", "x", "0.000001 or 1"),
        pinNote("Read Send", "never written; only announced", "V"),
    };
}

// Holds the pins common to both oscillators, then adds the part that differs. "Sync out" and
// "Delta out" are in the common part, so either oscillator can feed a synced one, while "kw out"
// and "vh out" exist only in the variant without sync.
std::vector<PinNote> oscillatorPins(bool with_sync) {
    // "Waveform #" covers names such as "Waveform 1", but '#' needs a digit, so "Sub" and "Sub
    // Number" have entries of their own. "Volt in" doubles the frequency for each volt: 6 V is 880
    // Hz and the top, 10.34 V, about 17.8 kHz. "Sub Pitch" divides by 1 minus the volts, so with a
    // main pitch of 440 Hz, -1 V gives 220 Hz and -2 V about 147 Hz. The crossfade values of "Gate
    // On" are tenths of a millisecond (50 is 5 ms), except 1, which restarts at once.
    std::vector<PinNote> pins = {
        pinNote("Volt in", "pitch, 1 V per octave; 5 V is 440 Hz", "V", "-10..10.34 V"),
        pinNote("Phase Mod", "phase offset of both waves; 1 V is a tenth of a cycle, whole cycles wrap", "V",
                "-10..10 V"),
        pinNote("Gate", "a rise restarts the waves when \"Gate On\" is not Free", "V", "above 0 is high"),
        pinNote("Wide mod", "phase offset of wave 2 against wave 1 (1 V = a tenth of a cycle)", "V", "-10..10 V"),
        pinNote("Mix wav", "balance of wave 1 and wave 2: -5 V wave 1 alone, 0 V even, +5 V wave 2 alone", "V",
                "-5..5 V"),
        pinNote("Mix Sub", "share of the sub wave in each wave: 0 V none, 10 V sub only", "V", "0..10 V"),
        pinNote("Interpolation lookup", "On crossfades between the two tables around the pitch", "", "0..1",
                {{"0", "off"}, {"1", "on"}}),
        pinNote("Waveform #", "not read: the loader chooses the waves"),
        pinNote("Wave Number #", "not read: the loader chooses the waves"),
        pinNote("Mix out", "the mixed output", "V", "about -10..10 V"),
        pinNote("Wide out", "half the difference of wave 1 and wave 2", "V"),
        pinNote("Ph>Sync out", "not read"),
        pinNote("Sync out", "phase overshoot at each wrap, for a synced oscillator's \"Sync in\"", "V"),
        pinNote("Delta out", "phase increment, for a synced oscillator's \"Delta sync in\"", "V"),
        pinNote("Wave Quality", "table size; must match the loader's", "", "1..3", kQuality),
        pinNote("Datas Path", "not read"),
        pinNote("See & Listen", "not read"),
        pinNote("Sub", "not read"),
        pinNote("Sub Number", "not read"),
        pinNote("Sub Pitch",
                "sub frequency divider: 0 V the main pitch, -1 V half, -2 V a third; positive values below 1 V raise "
                "it (1 V divides by 0)",
                "V", "-10..0 V"),
        pinNote("Gate On",
                "what a gate rise does: Free ignores it, Gate restarts at once, S/M/L crossfade to the "
                "restart in 1, 5 or 15 ms",
                "", "0, 1, 10, 50, 150",
                {{"0", "Free"},
                 {"1", "Gate"},
                 {"10", "Gate S (1 ms)"},
                 {"50", "Gate M (5 ms)"},
                 {"150", "Gate L (15 ms)"}}),
        pinNote("On", "off silences every output and lets the module sleep", "", "0..1", kOnOff, {}, true),
        pinNote("Voice", "a rise above 0 restarts the waves (a new voice)", "V", "above 0 is high"),
        pinNote("Test1", "gain of wave 1 (the loader's Test1)", "x", "0..1"),
        pinNote("Test2", "gain of wave 2 (the loader's Test2)", "x", "0..1"),
        pinNote("Test3", "gain of the sub wave (the loader's Test3)", "x", "0..1"),
    };
    // The two branches are the two ends of a cable: what the synced oscillator takes in as "kw in"
    // and "vh in", the one without sync gives out as "kw out" and "vh out". A pin added to one
    // side usually needs its partner on the other.
    if (with_sync) {
        pins.push_back(pinNote("Sync On", "on: the waves restart from the master's \"Sync in\"", "", "0..1", kOnOff));
        pins.push_back(pinNote("Sync in", "the master oscillator's \"Sync out\"", "V"));
        pins.push_back(pinNote("Delta sync in", "the master oscillator's \"Delta out\"", "V"));
        pins.push_back(pinNote("Soft Sync",
                               "On crossfades over 4 to 20 samples at each sync restart in place of a jump", "", "0..1",
                               {{"0", "off"}, {"1", "on"}}));
        // Read together with "Sync BLT", which sets how many volts above 5.5 V the fade takes.
        // With a width of 2 it runs from 5.5 V to 7.5 V, and with 4 from 5.5 V to 9.5 V.
        pins.push_back(pinNote("Sync RP",
                               "above 5.5 V fades the synced waves into an unsynced copy at the master's pitch (with "
                               "\"Sync BLT\" not Sync 0); higher values also shorten a soft sync's crossfade",
                               "V", "0..10 V"));
        pins.push_back(pinNote("kw in", "the master's band fraction (its \"kw out\")", "V"));
        pins.push_back(pinNote("vh in", "the master's table base (its \"vh out\")", "V"));
        // The values run against their labels: Sync 1 is the widest fade, 4 V, and Sync 4 the
        // narrowest, 1 V. The list follows the labels, and valueMeaningsText prints it in this
        // order.
        pins.push_back(pinNote(
            "Sync BLT", "width of the fade into the unsynced copy, in volts of \"Sync RP\"; Sync 0 switches it off", "",
            "0..4", {{"0", "Sync 0"}, {"4", "Sync 1"}, {"3", "Sync 2"}, {"2", "Sync 3"}, {"1", "Sync 4"}}));
    } else {
        // These four names exist on both oscillators but have no effect on this one. The notes are
        // chosen by module, so the same pin name can carry a different meaning in each.
        pins.push_back(pinNote("Sync On", "not read"));
        pins.push_back(pinNote("Sync in", "not read"));
        pins.push_back(pinNote("Delta sync in", "not read"));
        pins.push_back(pinNote("Soft Sync", "not read"));
        pins.push_back(pinNote("kw out", "band fraction of the pitch, for a synced oscillator's \"kw in\"", "V"));
        pins.push_back(pinNote("vh out", "table base of the pitch, for a synced oscillator's \"vh in\"", "V"));
    }
    return pins;
}

// Switching "See & Listen" on is what loads the file, so the path, mode, quality, family and
// number should be set before it. Changing one of them afterwards needs the switch turned off and
// on again to show the new wave.
std::vector<PinNote> displayPins() {
    return {
        pinNote("Datas Path", "full path of the data file data.qzw", "", "a path ending in data.qzw"),
        pinNote("See & Listen", "switching it on loads and draws the chosen wave", "", "0..1", kOnOff),
        pinNote("Mode", "oscillator or LFO wave set", "", "0..1", {{"0", "OSC"}, {"1", "LFO"}}),
        pinNote("Wave Quality", "quality folder of the wave file", "", "1..3", kQuality),
        pinNote("TYPE", "wave family", "", "0..4", kWaveFamily),
        pinNote("Wave Nbr", "wave number", "", "0..255"),
        pinNote("gui_com_pin", "panel link, not used"),
        pinNote("Val from DSP", "panel link, not used"),
    };
}

// Several entries stand for many pins: "Grp# H#" alone covers ten harmonics in each of four
// groups. Exact names and patterns live side by side without clashing: "TYPE" is found exactly and
// "TYPE 2" through "TYPE #", while "Wave Nbr off" cannot match "Wave Nbr #" because a digit is
// required there. Names are compared byte by byte, so the degree sign in "Max/n°" must have the
// same encoding in this source and in the name looked up.
std::vector<PinNote> designerPins() {
    // A "Max/n°" value is a multiple of 13.75 Hz: 8 gives 110 Hz. For harmonic 4 with its pin at
    // 1, the 1/n fall gives 0.25; K 2 squares that to 0.0625 and K 0 lifts it to 1. With "Loop
    // Grp" off, three groups give 30 harmonics; note that 0 means on for this pin. Preset numbers
    // take 0..19 and "Wave Nbr" 20..255, so the two ways of naming the output file do not overlap.
    // The number in "TYPE #" is not the number of the mix waveform: "TYPE 3" belongs to waveform
    // 1.
    return {
        pinNote("Datas Path", "full path of the data file data.qzw (it must exist); its folder holds the wave sets", "",
                "a path ending in data.qzw"),
        pinNote("Save Datas", "a step from exactly 0 to exactly 1 exports the settings once", "V",
                "0 or 1 (sample value)"),
        pinNote("See & Listen", "switching it on refreshes the preview", "", "0..1", kOnOff),
        pinNote("Mode", "oscillator wave set (one table per pitch band) or LFO", "", "0..1",
                {{"0", "OSC"}, {"1", "LFO"}}),
        pinNote("Wave Quality", "tables and their length", "", "1..3", kQuality),
        pinNote("TYPE", "family of the file written", "", "0..4", kWaveFamily),
        pinNote("Wave Nbr", "number of the file written (used when \"Wave Nbr off\" is Prst locked)", "", "20..255"),
        pinNote("Gibbs", "weight of the smoothing (sigma) factor against ringing: 0 none, 1 full", "x", "0..1"),
        pinNote("Level", "amplitude of every harmonic", "x", "about 0..1"),
        pinNote("M", "exponent of the smoothing factor (cos to the power M+1)", "", "0 and up"),
        pinNote("K",
                "exponent on each harmonic's amplitude after the 1/n fall: 1 keeps 1/n, 2 gives 1/n squared, 0 makes "
                "every listed harmonic 1",
                "", "0 and up"),
        pinNote("Max/n°", "lowest frequency the tables serve", "Hz", "13.75..440",
                {{"1", "13.75"}, {"2", "27.5"}, {"4", "55"}, {"8", "110"}, {"16", "220"}, {"32", "440"}}),
        pinNote("Limit freq", "highest harmonic frequency kept", "Hz", "up to 23200"),
        pinNote("Gibbs mode",
                "Norm applies the smoothing evenly; Att weighs it from -1 at the lowest harmonic to +1 at the top", "",
                "-1 or 1", {{"1", "Norm"}, {"-1", "Att"}}),
        pinNote("Int F1", "corner of harmonic filter 1, in Hz or as a harmonic number as \"WF1\" says",
                "Hz or harmonic", "0..22050"),
        pinNote("Int F2", "corner of harmonic filter 2, in Hz or as a harmonic number as \"WF2\" says",
                "Hz or harmonic", "0..22050"),
        pinNote("Int F# Level", "depth of harmonic filter 1 or 2: 0 off, 1 full", "x", "0..1"),
        pinNote("Loop Grp = 1>2>3>4", "number of harmonic groups used, 1..4 (0 uses all four)", "", "0..4"),
        pinNote("Loop Grp", "on: the groups repeat up to 4000 harmonics; off: ten harmonics a group used", "", "0..1",
                {{"0", "on"}, {"1", "off"}}),
        pinNote("No loop GRP", "leading groups left out of the repetition", "", "0..3"),
        pinNote("Loop Phase", "on: phases repeat with the groups; off: only the first 40 harmonics get phases", "",
                "0..1", kOnOff),
        pinNote("Grp# H#", "amplitude of the group's harmonic; harmonic n gets this value / n", "x", "-5..5"),
        pinNote("Grp# P#", "phase of the group's harmonic, in units of pi", "pi", "-1..1"),
        pinNote("Wave Nbr off", "a preset number 0..19 for the file written, or Prst locked to use \"Wave Nbr\"", "",
                "-1..19"),
        pinNote("Exe Path", "full path of QzTonecaster.exe; the settings file is written beside it", "",
                "a path ending in QzTonecaster.exe"),
        pinNote("gui_com_pin", "panel link, not used"),
        pinNote("Val from DSP", "panel link, not used"),
        pinNote("WF#", "whether \"Int F1\" (\"Int F2\") is in Hz or a harmonic number", "", "0..1",
                {{"0", "Freq"}, {"1", "Harm"}}),
        pinNote("TYPE #", "family of mix waveform 2 (\"TYPE 2\") or 1 (\"TYPE 3\")", "", "0..4", kWaveFamily),
        pinNote("Wave Nbr #", "wave number of mix waveform 2 or 1", "", "0..255"),
        pinNote("Lo Mix WF", "pitch where the mix ramp starts", "V", "0..10 V"),
        pinNote("Hi Mix WF", "pitch where the mix ramp ends", "V", "0..10 V"),
        pinNote("Mix WF", "mix level at the ramp's end", "x", "0..1"),
        pinNote("Mix WF On", "blend with the mix waveforms: off, along the pitch ramp, or at a fixed level", "", "0..2",
                {{"0", "Off"}, {"1", "Lo-Hi"}, {"2", "Fixed"}}),
        pinNote("Volt Disp", "pitch whose table the preview shows", "V", "0..10 V"),
        pinNote("PC On",
                "0: the preview refreshes on \"See & Listen\" only; 1: also on a change of Mode, quality, TYPE or wave "
                "number",
                "", "0 or 1"),
        pinNote("Global Phase", "phase shift of waveform 1, in units of pi", "pi", "-1..1"),
        pinNote("Mix WF Inv", "mix waveform 2 as it is or inverted", "", "-1 or 1", {{"1", "Nor"}, {"-1", "Inv"}}),
        pinNote("Mix WF Offset", "offset added to mix waveform 2", "V", "-5..5 V"),
        pinNote("Read WF", "waveform 1 from these settings or from the target file", "", "0..1",
                {{"0", "Setting"}, {"1", "File"}}),
        pinNote("All WF Offset", "offset added to every table", "V", "-5..5 V"),
        pinNote("Multiply", "final gain of every table", "x", "1 keeps the level"),
        pinNote("Mix WF Start", "mix level at the ramp's start", "x", "0..1"),
        pinNote("Z-Crossing", "align each table on a rising (0) or falling (1) zero crossing", "", "0..1"),
        pinNote("COR Offset", "1 centres each table between its extremes", "", "0..1"),
        pinNote(
            "Filter type #",
            "kind of harmonic filter 1 or 2: a comb of notches (Ser), one notch, or a low-pass, with a linear (1) or "
            "quadratic (2) window",
            "", "0..6",
            {{"0", "Ser N1"}, {"1", "N1"}, {"2", "LP1"}, {"3", "Ser N2"}, {"4", "N2"}, {"5", "LP2"}, {"6", "N2 N1"}}),
    };
}

// The module's "Full Path" output is meant for the path pins of the other modules here, so the
// fallback has to suit the pin it is wired to: choice 0 ends in data.qzw, as the "Datas Path" pins
// expect, and choice 1 names the program that the designer's "Exe Path" asks for.
std::vector<PinNote> folderRecallPins() {
    // The doubled backslashes are single ones in the text. The paths are shown to a reader;
    // nothing here opens them.
    const std::vector<ValueMeaning> defaults = {{"0", "QZDATAS\\Qz-Vorlane-Datas\\data.qzw"},
                                                {"1", "QZDATAS\\QzTonecaster.exe"},
                                                {"2", "Vorlane-Help\\Qz-Vorlane-Help.htm"},
                                                {"other", "no fallback"}};
    return {
        pinNote("File Name", "file name to resolve, relative to the data root or full", "", "a path"),
        pinNote("Default File", "fallback used when the file cannot be opened", "", "0..2", defaults),
        pinNote("Full Path", "the resolved full path, for a loader's or the designer's path pin", "", "a path"),
        pinNote("Link A", "panel: a change is copied into \"Link B\""),
        pinNote("Link B", "panel: a change is copied into \"Link A\""),
        pinNote("File Name In", "panel: a new file name"),
        pinNote("File Name Echo", "panel: the file name shown"),
        pinNote("Default File In", "panel: a new fallback choice"),
    };
}

}  // namespace

// The modules form a chain. Folder Recall supplies a full path, an INIT module reads the wave
// files into shared blocks, and the oscillator of the matching name plays those blocks. Each
// loader serves one kind of oscillator, so the "ns" loader does not fill the blocks of the synced
// one, and "Wave Quality" must be equal on both sides. For sync, the oscillator without sync is
// the master and its outputs feed the other.
std::vector<ModuleNote> soundSourceNotes() {
    // Held once for the two loaders, as the next text is for the two oscillators, so that a change
    // of wording reaches both modules of a pair.
    const std::string loader_sleeps = "Always asleep: it loads files when an input changes, never while sound runs.";
    const std::string oscillator_sleeps =
        "Runs while \"On\" is on; \"On\" off writes one block of zeros, then it sleeps until \"On\" returns.";
    // Some ids begin with another id in full, as "QZ Oscillator 2 nosync" does. That is harmless
    // because findModuleNote compares whole strings, but a search by prefix would find the wrong
    // note. None of the pins in this group has an IntegerRange, so their ranges are shown to
    // readers and not used for warnings.
    return {
        {"TonecasterGUI-DRAW",
         "the wavetable designer: sets every generator parameter and exports them for QzTonecaster",
         "Runs only to watch \"Save Datas\"; writes files on its rising step and nothing else.", designerPins()},
        {"INIT QZ Oscillator 2", "loads wave files into the shared blocks \"QZ Oscillator 2\" plays", loader_sleeps,
         loaderPins()},
        {"INIT QZ Oscillator 2 ns", "loads wave files into the shared blocks \"QZ Oscillator 2 nosync\" plays",
         loader_sleeps, loaderPins()},
        {"QZ Oscillator 2", "wavetable oscillator: two waves and a sub, phase modulation, sync to a master",
         oscillator_sleeps, oscillatorPins(true)},
        {"QZ Oscillator 2 nosync", "wavetable oscillator without sync, the master of a synced pair", oscillator_sleeps,
         oscillatorPins(false)},
        {"OSC-GUI-DRAW", "shows one wave of the wave set in its panel",
         "Always asleep: it reads the file when \"See & Listen\" is switched on.", displayPins()},
        {"QZ Folder Recall", "turns a file name into a checked full path, with a fallback",
         "Has no sound routine; it works only when its inputs change.", folderRecallPins()},
    };
}

}  // namespace vorlane::host
