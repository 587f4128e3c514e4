// `vorlane list`: every module the host can make — the plug-ins of the folder and the
// built-ins — with its interface version, file and what it is for.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "host/builtins/registry.h"
#include "host/cli/command_paths.h"
#include "host/cli/commands.h"
#include "host/plugins/plugin_folder.h"
#include "host/reference/module_notes.h"

namespace vorlane::host::cli {

namespace {

// One line of the table, already turned into text. Rows are collected before printing because the
// column widths depend on all of them.
struct Row {
    std::string name;
    std::string interface;
    std::string file;
    std::string purpose;
};

std::string purposeOf(const std::string& id) {
    // A module without a note gets an empty purpose and still appears in the list.
    const ModuleNote* note = findModuleNote(id);
    return note == nullptr ? "" : note->purpose;
}

void listModules(const CommonOptions& common) {
    PluginFolder folder(common.plugin_folder);
    std::error_code error;
    // The error_code form returns false for a missing folder instead of throwing, so the command
    // warns and carries on to the built-ins.
    if (!std::filesystem::is_directory(folder.folder(), error))
        printWarning("plug-in folder \"" + folder.folder().string() + "\" does not exist: only built-ins");
    std::vector<Row> rows;
    for (const auto& library : folder.all())
        rows.push_back({library->info().name, std::to_string(library->info().version),
                        displayPath(library->info().file), purposeOf(library->info().id)});
    // Sorting happens before the built-ins are appended, so plug-ins come first by name and
    // built-ins follow in registry order. The comparison is by character code: "Zed" comes before
    // "alpha".
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    for (const BuiltinModule* builtin : builtinModules())
        rows.push_back({builtin->info.name, "built-in", "", purposeOf(builtin->info.id)});
    for (const std::string& problem : folder.skipped()) printWarning("skipped: " + problem);

    // Both widths start at 4, the length of the headings "name" and "file".
    std::size_t name_width = 4;
    std::size_t file_width = 4;
    for (const Row& row : rows) {
        name_width = std::max(name_width, row.name.size() + 2);
        file_width = std::max(file_width, row.file.size());
    }
    const auto pad = [](const std::string& text, std::size_t width) {
        // The min keeps the subtraction from wrapping: 6 characters in a width of 4 give 4 - 4 = 0
        // blanks, and the text stays whole.
        return text + std::string(width - std::min(text.size(), width), ' ');
    };
    const auto line = [&](const std::string& name, const std::string& interface, const std::string& file,
                          const std::string& purpose) {
        // The 11 is the nine letters of "interface" plus two blanks.
        std::string text = pad(name, name_width + 1) + pad(interface, 11) + pad(file, file_width + 2) + purpose;
        text.erase(text.find_last_not_of(' ') + 1);
        std::cout << text << "\n";
    };
    line("name", "interface", "file", "purpose");
    // Quotes are added here and not in the row, which is why name_width allowed 2 extra.
    for (const Row& row : rows) line("\"" + row.name + "\"", row.interface, row.file, row.purpose);
}

}  // namespace

Subcommand addListCommand(CLI::App& app, const CommonOptions& common) {
    CLI::App* list =
        app.add_subcommand("list", "list every module: plug-ins and built-ins, interface version, file, purpose");
    // The folder option is read when the closure runs, after parsing; the options must still exist
    // then.
    return {list, [&common] { listModules(common); }};
}

}  // namespace vorlane::host::cli
