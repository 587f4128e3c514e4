#pragma once
// What each module and pin is for, in words a musician reads: the one source of the purpose line
// of `vorlane list`, the pin meanings of `vorlane info`, the pin tables of the module reference
// (docs/modules/) and the range warnings of a patch. The plug-ins report names and defaults; these
// notes add only what a pin table cannot say, keyed by module id and pin name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::host {

// One value of an integer or enumeration pin and what it does; `value` "other" stands for
// every value not listed.
struct ValueMeaning {
    std::string value;
    std::string meaning;
};

struct IntegerRange {
    int lowest = 0;
    int highest = 0;
};

struct PinNote {
    // The pin's name; '#' stands for a number, so "Grp# H#" covers "Grp1 H1" to "Grp4 H10".
    std::string name;
    std::string meaning;
    std::string unit;   // "V", "ms", "x" (a factor), "" for a switch or text
    std::string range;  // the values that make sense, as a reader writes them
    std::vector<ValueMeaning> values;
    // A patch value outside this range is warned about (integer pins).
    std::optional<IntegerRange> valid;
    // A static 0 here silences the module's output, whatever its inputs carry.
    bool silent_at_zero = false;
};

struct ModuleNote {
    std::string id;
    std::string purpose;  // one line
    std::string sleeps;   // when the module rests and what wakes it
    std::vector<PinNote> pins;
};

// A pin note, every field given (a table of these reads as a table).
PinNote pinNote(std::string name, std::string meaning, std::string unit = "", std::string range = "",
                std::vector<ValueMeaning> values = {}, std::optional<IntegerRange> valid = std::nullopt,
                bool silent_at_zero = false);

// The note of a module by its id (or a built-in's name), or null.
const ModuleNote* findModuleNote(std::string_view id);

// The note of one pin, or null.
const PinNote* findPinNote(const ModuleNote& module, std::string_view pin_name);

// Every note, for the checks that hold the pages to them.
const std::vector<ModuleNote>& allModuleNotes();

// "0 voice management; 1 copies onto channels 1..3; other: blocks every note".
std::string valueMeaningsText(const PinNote& pin);

// The warning for an integer value outside a pin's range, or nothing when it fits.
std::optional<std::string> outsideRangeText(const PinNote& pin, double value);

// The module groups' notes, one file each.
std::vector<ModuleNote> soundSourceNotes();
std::vector<ModuleNote> shapingNotes();
std::vector<ModuleNote> modulationNotes();
std::vector<ModuleNote> eventNotes();
std::vector<ModuleNote> builtinNotes();

}  // namespace vorlane::host
