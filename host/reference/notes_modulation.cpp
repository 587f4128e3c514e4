// The notes of the modulation utilities: scalers, mixers, keyboard scaling and the multiplier.
#include "host/reference/module_notes.h"

namespace vorlane::host {

namespace {

// Used by both scaler modules. A plain character pointer is ready before any file-level object is
// constructed, and each module note makes its own string from it.
const char* const kScalerSleeps =
    "Silent and asleep after one block when the amounts add up to 0 or \"Run test\" does not stream; an input "
    "change wakes it.";

// Builds two pins for each source, then the two common ones. The source counted from 0 as n has
// its "In" pin at index 2n and its "Val" pin at 2n+1; modulationNotes relies on this order to
// correct one name by index. The source text goes into the pin names unchanged, and lookup is
// case-sensitive, so it must be spelled as the plug-in spells it.
std::vector<PinNote> scalerPins(const std::vector<std::string>& sources) {
    std::vector<PinNote> pins;
    for (const std::string& source : sources) {
        pins.push_back(pinNote("In " + source, "modulation source " + source, "V"));
        pins.push_back(pinNote("Val " + source, "amount of \"In " + source + "\": Out adds In x Val", "x", "-1..1"));
    }
    pins.push_back(pinNote("Out", "the sum of every source times its amount", "V"));
    pins.push_back(pinNote("Run test", "must stream (be wired to a streaming signal) for the module to run", "V"));
    return pins;
}

// One table serves both the five-input and the four-input mixer, because '#' stands for the number
// of any input. The bare "#" matches a pin whose whole name is a number, such as "3", and cannot
// catch "In 3", which starts with letters. "On" has an empty range and the silent flag, so 0 gets
// no range warning but is marked as silencing the output.
std::vector<PinNote> allmodPins() {
    return {
        pinNote("In #", "input"),
        pinNote("#", "amount of the input of the same number: Out adds In x amount", "x", "-1..1"),
        pinNote("Out", "the sum of every input times its amount", "V"),
        pinNote("On", "off silences the output", "", "0..1", {{"0", "off"}, {"1", "on"}}, {}, true),
    };
}

}  // namespace

std::vector<ModuleNote> modulationNotes() {
    const std::string mixer_sleeps =
        "Silent and asleep after one block when \"On\" is off or no input streams; a change wakes it.";
    const std::string kbd_sleeps = "When \"mod\" falls static at 0 it computes one more block, then sleeps.";
    const std::string mm_sleeps =
        "When \"In\" stops streaming, or \"Val\" is 0, it computes one more block, then sleeps.";
    std::vector<PinNote> six = scalerPins({"Lfo1", "Lfo2", "Lfo1 Dir", "Lfo2 dir", "SH", "EG4"});
    // Index 7 is the amount of the fourth source: 2 x 3 + 1. The plug-in spells this one pin with
    // a capital D, and without the correction findPinNote would return null for it. Adding or
    // moving a source before the fourth shifts the index.
    six[7].name = "Val Lfo2 Dir";  // the source is "In Lfo2 dir", its amount "Val Lfo2 Dir"
    six[7].meaning = "amount of \"In Lfo2 dir\": Out adds In x Val";
    // The formulas work on sample values, 10 V being 1. In QZ-MIX-MOD2 a Mod of 0.2 with Mix Mod
    // 0.5 gives m = (-0.8 x 0.5 + 1) x in = 0.6 x in; a weight of 0 silences only its own output,
    // and no weight carries the silent flag. In QZ-MOD KBD with Kbd Val 1 and Note -5, a pitch of
    // 5 V gives e = 0, 5.25 V gives 0.5, and 5.5 V and up gives 1. In QZ MM with Mod On 0.5, Mod
    // 0.4 and Val 1, the output is (0.5 + 0.2) x In = 0.7 x In.
    return {
        {"QZ-6-MOD", "sums six modulation sources, each times its own amount", kScalerSleeps, six},
        {"QZ-4-MOD", "sums four modulation sources, each times its own amount", kScalerSleeps,
         scalerPins({"Noise", "EG1", "EG2", "EG3"})},
        {"QZ-5-ALLMOD", "sums five inputs, each times its own amount, behind a switch", mixer_sleeps, allmodPins()},
        {"QZ-4-ALLMOD", "sums four inputs, each times its own amount, behind a switch", mixer_sleeps, allmodPins()},
        {"QZ-MIX-MOD2",
         "scales a modulation by a blend of a second one and sends it, weighted, to three places",
         "Computes one more block, then sleeps, when \"in\" falls static at 0 or all three weights are 0.",
         {
             pinNote("in", "the modulation signal", "V"),
             pinNote("Mod", "the second modulation that scales \"in\"", "V"),
             pinNote("vcf1", "weight of \"Output vcf1\"", "x", "-1..1"),
             pinNote("vcf2", "weight of \"Output vcf2\"", "x", "-1..1"),
             pinNote("vca", "weight of \"Output vca\"", "x", "-1..1"),
             pinNote("Mix Mod", "blend m = ((Mod - 1) x \"Mix Mod\" + 1) x in: 0 passes in, 10 V (x1) gives in x Mod",
                     "x", "0..1"),
             pinNote("Output vcf1", "vcf1 x m", "V"),
             pinNote("Output vcf2", "vcf2 x m", "V"),
             pinNote("Output vca", "vca x m", "V"),
         }},
        {"QZ-MOD KBD",
         "scales a modulation amount by keyboard position above a reference note",
         kbd_sleeps,
         {
             pinNote("Pitch In", "the keyboard pitch, 1 V per octave", "V"),
             pinNote("Kbd Val", "depth of the keyboard scaling: 0 V passes \"mod\" unchanged", "V", "0..10 V"),
             pinNote("Out",
                     "\"mod\" x e, e = ((Pitch In + Note/10) x Kbd Val x 20 - 1) x abs(Kbd Val) + 1, kept in 0..1",
                     "V"),
             pinNote("Note", "reference note: the scaling starts there", "", "-8..0",
                     {{"0", "A-2"},
                      {"-1", "A-1"},
                      {"-2", "A0"},
                      {"-3", "A1"},
                      {"-4", "A2"},
                      {"-5", "A3"},
                      {"-6", "A4"},
                      {"-7", "A5"},
                      {"-8", "A6"}}),
             pinNote("mod", "the modulation amount scaled", "V", "", {}, {}, true),
         }},
        {"QZ MM",
         "multiplier: In x Val, and x Mod when \"Mod On\"; a voice's amplifier on an envelope",
         mm_sleeps,
         {
             pinNote("In", "the signal", "V"),
             pinNote("Val", "gain; 10 V (sample 1) is x1; static 0 silences", "V", "0..10 V", {}, {}, true),
             pinNote("Mod", "further factor when \"Mod On\" is 10 V (x1)", "V"),
             pinNote("Mod On",
                     "crossfade: Output = (1 - Mod On) x Val x In + Mod On x Mod x Val x In; 10 V is fully on", "V",
                     "0..10 V"),
             pinNote("Output", "the product", "V"),
         }},
    };
}

}  // namespace vorlane::host
