#include "host/instance_v3.h"

#include "host/host_error.h"

namespace vorlane::host {

InstanceV3::InstanceV3(Engine& engine, std::string name, std::shared_ptr<PluginLibrary> library)
    : Instance(engine, std::move(name), library->info()), library_(std::move(library)) {}
InstanceV3::~InstanceV3() = default;
void InstanceV3::start() { throw HostError("version-3 modules are not supported yet"); }
void InstanceV3::runBlock(int64_t, int) {}

}  // namespace vorlane::host
