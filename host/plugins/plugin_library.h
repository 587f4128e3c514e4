#pragma once
// One plug-in file, loaded: its entry points and what it says about itself.
#include <filesystem>
#include <memory>

#include "host/pins/module_info.h"
#include "hostbind/v2/se_abi.h"

namespace gmpi {
class IMpFactory;
}

namespace vorlane::host {

class PluginLibrary {
public:
    // Loads a file and reads its module description. Throws HostError naming the file.
    static std::shared_ptr<PluginLibrary> load(const std::filesystem::path& file);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const ModuleInfo& info() const { return info_; }
    MakeModuleFunction makeModule() const { return make_module_; }  // version 2
    gmpi::IMpFactory* factory() const { return factory_; }          // version 3

private:
    PluginLibrary() = default;
    void readVersion2(GetModulePropertiesFunction properties);
    // Version 3 (plugin_library_v3.cpp): the module read from the factory, and its release.
    void readVersion3();
    void releaseFactory();

    void* handle_ = nullptr;
    ModuleInfo info_;
    MakeModuleFunction make_module_ = nullptr;
    gmpi::IMpFactory* factory_ = nullptr;
};

}  // namespace vorlane::host
