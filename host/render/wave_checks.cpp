/*
 * Compares wave loaders, the oscillators they feed and the files on disk, and turns each mismatch
 * into a warning text. warnAboutWaves sorts the engine's instances into loaders and oscillators by
 * module name and tags each with its family; it then checks the loaders one by one and afterwards
 * each family as a whole. A suspect slot is followed through file name, header, size and table
 * contents until one step explains the failure. The texts go through one filter that drops
 * repeats, so the checks need not care about voice copies.
 */
#include "host/render/wave_checks.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "common/float_file.h"
#include "common/paths.h"
#include "common/quality.h"
#include "common/settings_block.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "host/text/enum_list_text.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

namespace {

// A loader and the oscillator that reads the blocks it fills.
struct WaveFamily {
    const char* loader;
    const char* oscillator;
};

// Members point at these entries and checkFamily compares the addresses, so loops over the table
// must take its elements by reference; a copy would match no member.
constexpr WaveFamily kFamilies[] = {{"INIT QZ Oscillator 2", "QZ Oscillator 2"},
                                    {"INIT QZ Oscillator 2 ns", "QZ Oscillator 2 nosync"}};

struct LoaderSlot {
    const char* what;  // for messages
    const char* waveform;
    const char* number;
    const char* gain;
};

// The strings are looked up as pin names with findPin, so a spelling that differs from the
// module's pin makes the slot go unexamined or count as failed.
constexpr LoaderSlot kSlots[] = {{"wave 1", "Waveform 1", "Wave Number 1", "Test1"},
                                 {"wave 2", "Waveform 2", "Wave Number 2", "Test2"},
                                 {"the sub wave", "Sub", "Sub Number", "Test3"}};

constexpr float kLoaded = 1.0f;  // a loader's gain output for a slot that loaded
constexpr int kHeaderFloats = 8;
constexpr int kOscMode = 0;

struct Member {
    Instance* instance = nullptr;
    const WaveFamily* family = nullptr;
    std::string shown;  // a voice's copies as one: "voice.osc"
};

// "voice.osc[3]" → "voice.osc": every copy of a voice's instance has the same settings.
std::string shownName(const std::string& name) {
    // Both a '[' and a closing ']' are required, so a name without a copy index comes back whole.
    const std::size_t open = name.rfind('[');
    if (open == std::string::npos || name.back() != ']') return name;
    return name.substr(0, open);
}

std::string who(const Member& member, const char* module) {
    return "instance \"" + member.shown + "\" (" + module + ")";
}

// The present value of an input, when it can be known: an input that is wired only has a value
// once the patch has run.
const PinValue* inputValue(const Member& member, const char* pin_name, bool ran) {
    // Null stands for "not known" and covers two cases: the module has no such pin, or the pin is
    // wired and no run has given it a value yet. Callers skip the check then, rather than judge a
    // leftover value.
    const PinInfo* pin = member.instance->info().findPin(pin_name);
    if (pin == nullptr) return nullptr;
    const auto& state = member.instance->pin(pin->index);
    if (state.connected && !ran) return nullptr;
    return &state.value;
}

// The cast cuts towards zero, so 2.9 counts as entry 2.
int whole(const PinValue& value) { return static_cast<int>(value.number); }

// "MED (2)", "saw (2)": an enumeration value with its entry's name.
std::string entryText(const Member& member, const char* pin_name, int value) {
    const PinInfo* pin = member.instance->info().findPin(pin_name);
    if (pin != nullptr) {
        // The entry names come from the pin's own list text. A value without an entry is shown as
        // the bare number, so a message can still be formed for a setting outside the list.
        const EnumList list = EnumList::parse(pin->extra);
        for (const EnumList::Entry& entry : list.entries())
            if (entry.value == value) return entry.name + " (" + std::to_string(value) + ")";
    }
    return std::to_string(value);
}

std::string systemReason(const std::string& path) {
    std::error_code error;
    // Asked after a file failed to open. The folder test comes first because a folder also exists
    // and would otherwise fall through to the last answer. The error_code overloads report trouble
    // without throwing, so a path that cannot be examined still gets a reason.
    if (std::filesystem::is_directory(path, error)) return "a folder";
    if (!std::filesystem::exists(path, error)) return "no such file";
    return "not a regular file that opens";
}

// What a wave-set folder holds of one waveform: "osc-med holds saw 0, 1, 2".
std::string folderHint(const std::string& data_folder, int quality, int waveform) {
    // Quality counts from 1 and the folder table from 0. Neither index is checked here:
    // slotProblem calls this only after formatWaveName has accepted the same quality and waveform.
    const std::string folder_name = kWaveSetFolders[kOscMode][quality - 1];
    const std::filesystem::path folder = std::filesystem::path(data_folder + "/" + folder_name);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::string made;
        // With the wanted folder absent, the qualities that do have a folder are listed instead,
        // so the reader sees which setting would find waves.
        for (int q = kMinQuality; q <= kMaxQuality; ++q)
            if (std::filesystem::is_directory(data_folder + "/" + kWaveSetFolders[kOscMode][q - 1], error))
                made += std::string(made.empty() ? "" : ", ") +
                        std::string(kQualityEntries[static_cast<std::size_t>(q - 1)].name);
        return "the data folder has no " + folder_name + "; " +
               (made.empty() ? std::string("it holds no wave set yet") : "waves were made at " + made);
    }
    const std::string waveform_name(kWaveformEntries[static_cast<std::size_t>(waveform)].name);
    const std::string prefix = "osc-" + waveform_name + "-";
    std::vector<int> numbers;
    try {  // a folder that cannot be read to the end only makes the hint shorter
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".qzw") continue;
            // The 4 is the length of ".qzw". For "osc-saw-12.qzw" the prefix takes 8 of 14
            // characters, leaving 14 - 8 - 4 = 2, the digits "12".
            const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
            // At most three digits pass, which keeps std::stoi within range, and the digit test
            // keeps it from throwing on other text. Names that fail are left out of the hint.
            if (!digits.empty() && digits.size() < 4 &&
                std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                numbers.push_back(std::stoi(digits));
        }
    } catch (const std::filesystem::filesystem_error&) {}
    // Directory order is unspecified, so the numbers are sorted to give a stable text.
    std::sort(numbers.begin(), numbers.end());
    if (numbers.empty()) return folder_name + " holds no " + waveform_name + " wave";
    std::string listed;
    constexpr std::size_t kShown = 8;
    for (std::size_t i = 0; i < numbers.size() && i < kShown; ++i)
        listed += (i > 0 ? ", " : "") + std::to_string(numbers[i]);
    // Ten numbers show as the first eight followed by the ellipsis; exactly eight show without it.
    if (numbers.size() > kShown) listed += ", …";
    return folder_name + " holds " + waveform_name + " " + listed;
}

// "; saw 0 exists at MED": the same wave made at other qualities, the likely mix-up.
std::string otherQualities(const std::string& data_folder, int quality, int waveform, int number) {
    std::string found;
    for (int q = kMinQuality; q <= kMaxQuality; ++q) {
        char relative[64];
        // The quality already tried is skipped, since its absence is what brought the caller here.
        if (q == quality ||
            !formatWaveName(relative, sizeof relative, kOscMode, q, waveform, static_cast<unsigned short>(number)))
            continue;
        // Joined without a separator, just as slotProblem does, so both look for a file under the
        // same naming.
        if (canOpenForReading(data_folder + relative))
            found += std::string(found.empty() ? "" : " and ") +
                     std::string(kQualityEntries[static_cast<std::size_t>(q - 1)].name);
    }
    return found.empty() ? ""
                         : "; " + std::string(kWaveformEntries[static_cast<std::size_t>(waveform)].name) + " " +
                               std::to_string(number) + " exists at " + found;
}

// Why one slot does not load, following the loader's own steps; empty when it would load.
std::string slotProblem(const std::string& data_folder, int quality, int waveform, int number) {
    char relative[64];
    // This test comes first because the hints below index their tables with the same waveform and
    // quality.
    if (!formatWaveName(relative, sizeof relative, kOscMode, quality, waveform, static_cast<unsigned short>(number)))
        return "its waveform or quality is outside the lists";
    const std::string path = data_folder + relative;
    RegularFile file(path);
    if (!file)
        return "no file \"" + path + "\": " + systemReason(path) + " (" + folderHint(data_folder, quality, waveform) +
               otherQualities(data_folder, quality, waveform, number) + ")";
    const long size = file.size();
    // Zero-filled so that floats a short file does not supply are not read uninitialised.
    float header[kHeaderFloats] = {};
    file.readFloats(header, kHeaderFloats);
    const float stored = header[settings::kQuality];
    // Comparing the value with its truncated self rejects fractions: a stored 2.5 becomes 2, which
    // is not equal, so it cannot pass for quality 2.
    if (!(stored == static_cast<float>(static_cast<int>(stored))) || static_cast<int>(stored) != quality)
        return "\"" + path + "\" says quality " + readableNumber(static_cast<double>(stored)) + " in its header, not " +
               std::to_string(quality);
    // Dereferenced without a test because checkLoader returns before calling this when qualityFor
    // knows no such quality.
    const Quality tables = *qualityFor(quality);
    // Counted in floats, while the file size is in bytes. If the tables started at 8, with 3
    // tables of 100 floats, 308 floats would be needed, or 1232 bytes with 4-byte floats. A longer
    // file passes.
    const long needed = kOscTablesStart + static_cast<long>(tables.osc_length) * tables.table_count;
    if (size < needed * static_cast<long>(sizeof(float)))
        return "\"" + path + "\" holds " + std::to_string(size / static_cast<long>(sizeof(float))) +
               " floats, fewer than the " + std::to_string(needed) + " its quality needs";
    // The first handle has already read the header, so the scan gets a fresh one that begins at
    // the start of the file. A result below 0 means that no bad float was found.
    RegularFile again(path);
    const long bad = firstNonFinite(again, kOscTablesStart, needed);
    if (bad >= 0)
        return "\"" + path + "\" holds a NaN or an infinity in its tables (float " + std::to_string(bad) +
               "): a damaged file, which the loader does not load";
    return "";
}

// Faults that stop all slots alike (no path, a path that does not open, a path too short) are
// reported once and end the check. Only then is each failed slot explained by itself.
void checkLoader(const Member& loader, bool ran, const std::function<void(const std::string&)>& say) {
    const std::string name = who(loader, loader.family->loader);
    const PinValue* path_value = inputValue(loader, "Datas Path", ran);
    const PinValue* quality_value = inputValue(loader, "Wave Quality", ran);
    // A path or quality that is not yet known makes a prediction impossible, so nothing is said.
    if (path_value == nullptr || quality_value == nullptr) return;
    const std::string& path = path_value->text;
    const int quality = whole(*quality_value);
    // Before a run every slot is predicted; after it the loader's outputs say which failed.
    std::vector<std::size_t> failed;
    for (std::size_t s = 0; s < std::size(kSlots); ++s) {
        const PinValue* gain = nullptr;
        if (const PinInfo* pin = loader.instance->info().findPin(kSlots[s].gain))
            gain = &loader.instance->pin(pin->index).value;
        // After a run a slot is cleared only by a gain output of exactly 1. A loader without that
        // output pin counts as failed, because nothing confirms the load.
        if (!ran || gain == nullptr || static_cast<float>(gain->number) != kLoaded) failed.push_back(s);
    }
    // Reached with an empty list only after a run in which all slots loaded; the disk is then left
    // alone.
    if (failed.empty()) return;
    if (path.empty()) {
        say(name + ": \"Datas Path\" is empty, so it loads no wave; give it the data folder's data.qzw");
        return;
    }
    if (!canOpenForReading(path)) {
        say(name + ": \"Datas Path\" \"" + path + "\" names no file that opens (" + systemReason(path) +
            "), so it loads no wave");
        return;
    }
    const auto folder = dataFolderOf(path);
    if (!folder) {
        say(name + ": \"Datas Path\" \"" + path + "\" is too short to end in \"/data.qzw\", so it loads no wave");
        return;
    }
    // The return also protects slotProblem, which relies on a listed quality.
    if (!qualityFor(quality)) return;  // outside the list the pin offers: the module loads nothing either
    for (const std::size_t s : failed) {
        const LoaderSlot& slot = kSlots[s];
        const PinValue* waveform = inputValue(loader, slot.waveform, ran);
        const PinValue* number = inputValue(loader, slot.number, ran);
        if (waveform == nullptr || number == nullptr) continue;
        std::string problem = slotProblem(*folder, quality, whole(*waveform), whole(*number));
        // The files look right here. Before a run that means the slot would load, so there is
        // nothing to say; after one, the loader's own output still reports a failure, and that is
        // the only reason left to give.
        if (problem.empty()) {
            if (!ran) continue;
            problem = "its \"" + std::string(slot.gain) + "\" says so";
        }
        say(name + ": " + slot.what + " (\"" + slot.waveform + "\" " +
            entryText(loader, slot.waveform, whole(*waveform)) + ", \"" + slot.number + "\" " +
            std::to_string(whole(*number)) + ", \"Wave Quality\" " + entryText(loader, "Wave Quality", quality) +
            ") did not load, so it is silent: " + problem);
    }
}

// Loaders and oscillators of one family must both be there and agree on the quality.
void checkFamily(const WaveFamily& family, const std::vector<Member>& loaders, const std::vector<Member>& oscillators,
                 bool ran, const std::function<void(const std::string&)>& say) {
    // These point into the caller's vectors, which stay unchanged for the whole call.
    std::vector<const Member*> own_loaders;
    std::vector<const Member*> own_oscillators;
    for (const Member& m : loaders)
        if (m.family == &family) own_loaders.push_back(&m);
    for (const Member& m : oscillators)
        if (m.family == &family) own_oscillators.push_back(&m);
    // Looks for a member of the other family, to hint that the wrong variant of a module was
    // placed. Null when there is none, and the hint is then left off.
    const auto other = [&](const std::vector<Member>& members) -> const Member* {
        for (const Member& m : members)
            if (m.family != &family) return &m;
        return nullptr;
    };
    // Runs once per loader, so a patch with neither loaders nor oscillators of this family gets no
    // message.
    if (own_oscillators.empty())
        for (const Member* loader : own_loaders) {
            std::string text = who(*loader, family.loader) + " loads waves for \"" + family.oscillator +
                               "\", but the patch has no such oscillator";
            if (const Member* osc = other(oscillators))
                text += "; \"" + osc->shown + "\" is a \"" + osc->family->oscillator + "\", which \"" +
                        osc->family->loader + "\" feeds";
            say(text);
        }
    if (own_loaders.empty())
        for (const Member* osc : own_oscillators) {
            std::string text = who(*osc, family.oscillator) + " has no \"" + family.loader +
                               "\" to load its waves, so it plays empty tables: silence";
            if (const Member* loader = other(loaders))
                text += "; \"" + loader->shown + "\" is a \"" + loader->family->loader + "\", which feeds \"" +
                        loader->family->oscillator + "\"";
            say(text);
        }
    // All pairs are compared, because the settings do not tell which loader feeds which
    // oscillator. An oscillator at 2 beside loaders at 2 and 3 gives one warning, about the second
    // loader. With either list empty the loops do nothing, and the messages above have covered
    // that case.
    for (const Member* osc : own_oscillators)
        for (const Member* loader : own_loaders) {
            const PinValue* osc_quality = inputValue(*osc, "Wave Quality", ran);
            const PinValue* loader_quality = inputValue(*loader, "Wave Quality", ran);
            if (osc_quality == nullptr || loader_quality == nullptr || whole(*osc_quality) == whole(*loader_quality))
                continue;
            say(who(*osc, family.oscillator) + " reads its tables at \"Wave Quality\" " +
                entryText(*osc, "Wave Quality", whole(*osc_quality)) + " while \"" + loader->shown + "\" loads " +
                entryText(*loader, "Wave Quality", whole(*loader_quality)) +
                ": it plays table data of the wrong length; give both the same quality");
        }
}

}  // namespace

void warnAboutWaves(Host& host, bool ran, const std::function<void(const std::string&)>& warn) {
    std::vector<Member> loaders;
    std::vector<Member> oscillators;
    // The module name must match exactly; instances of other modules are passed over.
    for (const auto& instance : host.engine().instances())
        for (const WaveFamily& family : kFamilies) {
            if (instance->info().name == family.loader)
                loaders.push_back({instance.get(), &family, shownName(instance->name())});
            if (instance->info().name == family.oscillator)
                oscillators.push_back({instance.get(), &family, shownName(instance->name())});
        }
    // A voice's copies say the same thing: once is enough.
    std::set<std::string> said;
    // The filter compares whole texts. It works for voice copies because shownName has already
    // reduced voice.osc[1] and voice.osc[2] to "voice.osc", which makes their messages equal.
    const auto say = [&](const std::string& text) {
        if (said.insert(text).second) warn(text);
    };
    for (const Member& loader : loaders) checkLoader(loader, ran, say);
    for (const WaveFamily& family : kFamilies) checkFamily(family, loaders, oscillators, ran, say);
}

}  // namespace vorlane::host
