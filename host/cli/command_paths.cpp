/*
 * Works out paths for messages and finds the plug-in folder from the location of the running
 * program.
 */
#include "host/cli/command_paths.h"

#include "host/plugins/plugin_folder.h"

namespace vorlane::host::cli {

std::string displayPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    const std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return path.string();
    const std::filesystem::path relative = full.lexically_relative(here);
    // From /home/u, /home/u/out/a.wav becomes out/a.wav, while /tmp/a.wav would need leading ".."
    // steps and is shown in full.
    if (relative.empty() || *relative.begin() == "..") return full.string();
    return relative.string();
}

std::filesystem::path pluginFolderBesideProgram() {
    std::error_code error;
    // On Linux this link names the running executable, whatever the working folder.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return defaultPluginFolder();
    const std::filesystem::path folder = program.parent_path();
    const std::filesystem::path installed = (folder / "../lib/vorlane/plugins").lexically_normal();
    const std::filesystem::path built = (folder / "../plugins").lexically_normal();
    if (std::filesystem::is_directory(installed, error)) return installed;
    if (std::filesystem::is_directory(built, error)) return built;
    // When neither folder exists, the installed location is still returned, so a later error can
    // name it.
    return installed;
}

}  // namespace vorlane::host::cli
