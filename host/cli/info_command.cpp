// `vorlane info MODULE...`: what each module says about itself (plug-ins and built-ins).
#include <iostream>
#include <memory>

#include "host/builtins/registry.h"
#include "host/cli/commands.h"
#include "host/cli/module_description.h"
#include "host/plugins/plugin_folder.h"

namespace vorlane::host::cli {

Subcommand addInfoCommand(CLI::App& app, const CommonOptions& common) {
    auto modules = std::make_shared<std::vector<std::string>>();
    CLI::App* info = app.add_subcommand("info", "print a module's interface version, names, about text and pin table");
    info->add_option("MODULE", *modules, "module name or id, built-in name, or plug-in file")->required();
    return {info, [&common, modules] {
                PluginFolder folder(common.plugin_folder);
                bool first = true;
                for (const std::string& module : *modules) {
                    if (!first) std::cout << "\n";
                    first = false;
                    if (const BuiltinModule* builtin = findBuiltin(module))
                        printModuleInfo(std::cout, builtin->info);
                    else
                        printModuleInfo(std::cout, folder.find(module, builtinNames())->info());
                }
            }};
}

}  // namespace vorlane::host::cli
