/*
 * Builds the soak's patch folder from the bundled synth patch: the waves are copied, then the
 * parsed JSON is changed in memory and written out once per variation, followed by the broken
 * files. Each variant starts from the same unchanged parsed patch, so the edits do not pile up.
 * Failures are thrown to the caller, and the returned lists hold the paths to choose from.
 */
#include "tests/soak/soak_patches.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vorlane::test::soak {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Returns a reference into the patch, so assigning through it edits the patch in place. A missing
// name throws rather than leaving a variation silently the same as the original.
json& voiceModule(json& patch, const std::string& name) {
    for (json& module : patch["voice"]["modules"])
        if (module["name"] == name) return module;
    throw std::runtime_error("the bundled patch has no voice module " + name);
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    // A file that could not be opened is caught here too, since the stream stays in its failed
    // state.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

SoakPatches writeSoakPatches(const fs::path& bundle, const fs::path& folder) {
    fs::create_directories(folder);
    // Copying without an overwrite option fails on files that already exist, so waves left from an
    // earlier call are removed first.
    fs::remove_all(folder / "waves");
    fs::copy(bundle / "waves", folder / "waves", fs::copy_options::recursive);
    std::ifstream in(bundle / "vorlane-synth.json");
    // A missing or unreadable patch file gives no valid JSON, and the parse throws.
    const json bundled = json::parse(in);

    struct Variation {
        const char* name;
        int mode;
        double release;
        int voices;
        bool macros;
    };
    // The names become file names. None may contain "broken", or isBrokenPatchMessage() would hide
    // real complaints about a playable patch.
    const Variation variations[] = {
        {"lp12", 12, 0.25, 8, true},
        {"bp-short", 21, 0.02, 8, false},
        {"vcs-long", 31, 1.0, 4, true},
        {"hp-two-voices", 26, 0.1, 2, false},
    };
    SoakPatches patches;
    for (const Variation& variation : variations) {
        json patch = bundled;
        voiceModule(patch, "flt")["pins"]["Mode"] = variation.mode;
        voiceModule(patch, "env")["pins"]["Release"] = variation.release;
        patch["voice"]["count"] = variation.voices;
        // Replaces the whole macro list; the variations without this flag keep whatever the
        // bundled patch has there.
        if (variation.macros)
            patch["lv2"]["macros"] = json::array({
                {{"macro", 1},
                 {"name", "Cutoff"},
                 {"pins", {"voice.cut.In 1"}},
                 {"unit", "V"},
                 {"minimum", 2},
                 {"maximum", 9}},
                {{"macro", 2},
                 {"name", "Drive"},
                 {"pins", {"voice.dist.Boost in"}},
                 {"unit", "coef"},
                 {"minimum", 0.5},
                 {"maximum", 8},
                 {"curve", "exponential"}},
                {{"macro", 3}, {"name", "Mode"}, {"pins", {"voice.flt.Mode"}}, {"minimum", 12}, {"maximum", 19}},
                {{"macro", 16},
                 {"name", "Wave"},
                 {"pins", {"voice.osc.Mix wav"}},
                 {"unit", "V"},
                 {"minimum", -5},
                 {"maximum", 5}},
            });
        const fs::path file = folder / (std::string(variation.name) + ".json");
        write(file, patch.dump(1));
        patches.playable.push_back(file.string());
    }

    const std::string text = bundled.dump(1);
    // Half of the text leaves the outermost object unclosed, so it cannot parse: 10000 characters
    // would become 5000.
    write(folder / "broken-cut-short.json", text.substr(0, text.size() / 2));
    json unknown = bundled;
    // This file stays well-formed JSON, so it gets past parsing and fails only on the module name.
    unknown["modules"][0]["module"] = "QZ-MOD VORLAND";
    write(folder / "broken-module.json", unknown.dump(1));
    // The third path is deliberately never written, to cover a file that does not exist.
    patches.broken = {(folder / "broken-cut-short.json").string(), (folder / "broken-module.json").string(),
                      (folder / "broken-no-such-file.json").string()};
    return patches;
}

}  // namespace vorlane::test::soak
