/*
 * Finds a module by path, name, id or file stem, and keeps the loaded libraries in one map that
 * lookups and listings share. The folder is read only when a request needs it, and once per
 * object. A file that fails with HostError does not stop the scan; its reason is kept and added to
 * the message of a lookup that finds nothing.
 */
#include "host/plugins/plugin_folder.h"

#include <algorithm>

#include "host/text/host_error.h"
#include "host/text/nearest_names.h"

#ifndef VORLANE_DEFAULT_PLUGIN_DIR
#define VORLANE_DEFAULT_PLUGIN_DIR "plugins"
#endif

namespace vorlane::host {

std::filesystem::path defaultPluginFolder() { return VORLANE_DEFAULT_PLUGIN_DIR; }

PluginFolder::PluginFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::shared_ptr<PluginLibrary> PluginFolder::loadFile(const std::filesystem::path& file) {
    // "plugins/a.so" and "./plugins/a.so" give the same key and so one library. Only the text of
    // the path is normalised; links are not followed.
    const std::filesystem::path key = std::filesystem::absolute(file).lexically_normal();
    auto found = loaded_.find(key);
    if (found != loaded_.end()) return found->second;
    auto library = PluginLibrary::load(key);
    loaded_.emplace(key, library);
    return library;
}

void PluginFolder::scan() {
    if (scanned_) return;
    // Set before the folder is looked at, so a folder that is missing now is not tried again
    // later.
    scanned_ = true;
    std::error_code error;
    if (!std::filesystem::is_directory(folder_, error)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (entry.is_regular_file() && entry.path().extension() == ".so") files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same load order and the same order of skip
    // reasons for the same files.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        try {
            loadFile(file);
        } catch (const HostError& problem) {
            scan_problems_.push_back(problem.what());
        }
    }
}

std::shared_ptr<PluginLibrary> PluginFolder::find(const std::string& module,
                                                  const std::vector<std::string>& other_names) {
    const std::filesystem::path as_path(module);
    std::error_code error;
    // A bare name without a slash or ".so" is not tried as a path, even if such a file exists in
    // the working directory.
    if ((module.find('/') != std::string::npos || as_path.extension() == ".so") &&
        std::filesystem::is_regular_file(as_path, error))
        return loadFile(as_path);
    scan();
    // Names and ids of all libraries go before any stem. The map also holds files opened earlier
    // by path, so these can be found by name too; the first match in path order wins.
    for (const auto& [file, library] : loaded_)
        if (library->info().name == module || library->info().id == module) return library;
    // The file's stem, as `vorlane list` shows it ("qz-mm" for "QZ MM"), names the module too.
    for (const auto& [file, library] : loaded_)
        if (file.stem() == module) return library;
    std::vector<std::string> names;
    for (const auto& [file, library] : loaded_) names.push_back(library->info().name);
    names.insert(names.end(), other_names.begin(), other_names.end());
    std::string message = "unknown module \"" + module + "\": no plug-in in \"" + folder_.string() +
                          "\" has that name" + didYouMean(module, names);
    if (!std::filesystem::is_directory(folder_, error))
        message = "unknown module \"" + module + "\": plug-in folder \"" + folder_.string() + "\" does not exist";
    for (const std::string& problem : scan_problems_) message += "; skipped: " + problem;  // perhaps the one meant
    throw HostError(message);
}

const std::vector<std::string>& PluginFolder::skipped() {
    scan();
    return scan_problems_;
}

std::vector<std::shared_ptr<PluginLibrary>> PluginFolder::all() {
    scan();
    std::vector<std::shared_ptr<PluginLibrary>> libraries;
    for (const auto& [file, library] : loaded_) libraries.push_back(library);
    return libraries;
}

}  // namespace vorlane::host
