#pragma once
// A version-3 module instance: the DSP object (and GUI object, when the module has one)
// made through the plug-in's factory.
#include <memory>
#include <string>

#include "host/instance.h"
#include "host/plugin_library.h"

namespace vorlane::host {

class InstanceV3 final : public Instance {
public:
    InstanceV3(Engine& engine, std::string name, std::shared_ptr<PluginLibrary> library);
    ~InstanceV3() override;
    void start() override;
    void runBlock(int64_t clock, int count) override;

private:
    std::shared_ptr<PluginLibrary> library_;
};

}  // namespace vorlane::host
