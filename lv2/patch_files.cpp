/*
 * Copies a patch and the files it refers to into another folder, keeping each file's place
 * relative to the patch. The patch is read as JSON, and its data root and each text among the
 * modules' pin values go through copyName, which skips whatever does not name something below the
 * patch's folder. The patch file follows last, so a failure among its files throws before that
 * copy is written.
 */
#include "lv2/patch_files.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/patch/patch_json.h"
#include "host/text/host_error.h"

namespace vorlane::lv2 {

namespace {

namespace fs = std::filesystem;

// A relative name that stays inside the patch's folder, or nothing.
bool staysInside(const fs::path& name) {
    if (name.empty() || name.is_absolute()) return false;
    // The test is on the text of the name once normalised: a/../../b becomes ../b and is refused,
    // a/../b becomes b and passes, and a/.. shrinks to a dot, which would mean the whole folder.
    const fs::path normal = name.lexically_normal();
    return !normal.empty() && *normal.begin() != ".." && normal != ".";
}

// Pin values can be any text, so a name that matches nothing on disk is skipped: the checks take
// an error code and do not throw. The copies themselves do throw, and copyPatchFiles turns that
// into a HostError.
void copyName(const fs::path& from_folder, const fs::path& name, const fs::path& to_folder) {
    if (!staysInside(name)) return;
    const fs::path relative = name.lexically_normal();
    std::error_code error;
    fs::path source = from_folder / relative;
    fs::path target = to_folder / relative;
    if (fs::is_regular_file(source, error) && source.extension() == ".qzw" && source.filename() == "data.qzw") {
        // With waves/pad/data.qzw both sides move up to waves/pad, so the directory branch below
        // copies all of it.
        source = source.parent_path();  // a wave set: the data file's folder holds the waves
        target = target.parent_path();
    }
    if (fs::is_directory(source, error)) {
        fs::create_directories(target);
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    } else if (fs::is_regular_file(source, error)) {
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    }
}

}  // namespace

fs::path copyPatchFiles(const fs::path& patch, const fs::path& folder) {
    try {
        std::ifstream stream(patch);
        if (!stream) throw host::HostError("cannot read patch \"" + patch.string() + "\"");
        const nlohmann::json document = host::readPatchJson(stream);
        const fs::path from = fs::absolute(patch).parent_path();
        fs::create_directories(folder);
        if (document.contains("data_root") && document["data_root"].is_string())
            copyName(from, document["data_root"].get<std::string>(), folder);
        if (document.contains("modules") && document["modules"].is_array())
            for (const auto& module : document["modules"]) {
                if (!module.is_object() || !module.contains("pins") || !module["pins"].is_object()) continue;
                for (const auto& [pin, value] : module["pins"].items())
                    if (value.is_string()) copyName(from, value.get<std::string>(), folder);
            }
        const fs::path copy = folder / patch.filename();
        fs::copy_file(patch, copy, fs::copy_options::overwrite_existing);
        return copy;
    } catch (const fs::filesystem_error& problem) {
        throw host::HostError("cannot copy patch \"" + patch.string() + "\" into \"" + folder.string() +
                              "\": " + problem.what());
    }
}

}  // namespace vorlane::lv2
