// `vorlane list`: every module the host can make — the plug-ins of the folder and the
// built-ins — with its interface version and file.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "host/builtins/registry.h"
#include "host/cli/command_paths.h"
#include "host/cli/commands.h"
#include "host/plugins/plugin_folder.h"

namespace vorlane::host::cli {

namespace {

struct Row {
    std::string name;
    std::string interface;
    std::string file;
};

void listModules(const CommonOptions& common) {
    PluginFolder folder(common.plugin_folder);
    std::error_code error;
    if (!std::filesystem::is_directory(folder.folder(), error))
        printWarning("plug-in folder \"" + folder.folder().string() + "\" does not exist: only built-ins");
    std::vector<Row> rows;
    for (const auto& library : folder.all())
        rows.push_back(
            {library->info().name, std::to_string(library->info().version), displayPath(library->info().file)});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    for (const BuiltinModule* builtin : builtinModules()) rows.push_back({builtin->info.name, "built-in", ""});
    for (const std::string& problem : folder.skipped()) printWarning("skipped: " + problem);

    std::size_t name_width = 4;
    for (const Row& row : rows) name_width = std::max(name_width, row.name.size() + 2);
    const auto line = [&](const std::string& name, const std::string& interface, const std::string& file) {
        std::string text = name + std::string(name_width + 1 - std::min(name.size(), name_width), ' ') + interface;
        if (!file.empty()) text += std::string(11 - std::min<std::size_t>(interface.size(), 10), ' ') + file;
        std::cout << text << "\n";
    };
    line("name", "interface", "file");
    for (const Row& row : rows) line("\"" + row.name + "\"", row.interface, row.file);
}

}  // namespace

Subcommand addListCommand(CLI::App& app, const CommonOptions& common) {
    CLI::App* list = app.add_subcommand("list", "list every module: plug-ins and built-ins, interface version, file");
    return {list, [&common] { listModules(common); }};
}

}  // namespace vorlane::host::cli
