#pragma once
// The plug-in folder: finds a module by name or id (or a plug-in file by path) and keeps each
// file loaded once.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/plugins/plugin_library.h"

namespace vorlane::host {

// The folder the build writes plug-ins to (compiled in).
std::filesystem::path defaultPluginFolder();

class PluginFolder {
public:
    explicit PluginFolder(std::filesystem::path folder = defaultPluginFolder());
    const std::filesystem::path& folder() const { return folder_; }

    // A module name or id, or a path to a plug-in file. Throws HostError when nothing matches,
    // naming the nearest of the folder's modules and `other_names` (the built-ins).
    std::shared_ptr<PluginLibrary> find(const std::string& module, const std::vector<std::string>& other_names = {});
    // Every plug-in file of the folder that loads, by file name (files that fail are skipped).
    std::vector<std::shared_ptr<PluginLibrary>> all();
    // Why files of the folder were skipped, one line each.
    const std::vector<std::string>& skipped();

private:
    std::shared_ptr<PluginLibrary> loadFile(const std::filesystem::path& file);
    void scan();

    std::filesystem::path folder_;
    std::map<std::filesystem::path, std::shared_ptr<PluginLibrary>> loaded_;
    bool scanned_ = false;
    std::vector<std::string> scan_problems_;
};

}  // namespace vorlane::host
