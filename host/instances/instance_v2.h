#pragma once
// A version-2 module instance: the processing object (and panel object, when the module has
// one) made through makeModule, its pin variables, and the host services it calls.
#include <memory>
#include <string>
#include <vector>

#include "host/engine/instance.h"
#include "host/plugins/plugin_library.h"

namespace vorlane::host {

class InstanceV2 final : public Instance {
public:
    InstanceV2(EngineServices& engine, std::string name, std::shared_ptr<PluginLibrary> library);
    ~InstanceV2() override;

    void start() override;
    void runBlock(int64_t clock, int count) override;
    void servicePanel() override;
    bool hasPanelObject() const override { return panel_ != nullptr; }
    bool paintPanel(void* device_context, int width, int height) override;
    void stop() override;

    int repaintRequests() const { return repaint_requests_; }
    // The panel's creation calls (codes 3, 11, 13) as they came, for tests.
    const std::vector<int>& panelServiceLog() const { return panel_service_log_; }

private:
    static intptr_t hostCallback(void* handle, int32_t code, int32_t index, intptr_t value, void* ptr, float opt);
    static intptr_t panelCallback(void* handle, int32_t code, int32_t index, intptr_t value, void* ptr, float opt);

    void bindPins();
    void writeVariable(int pin, const PinValue& value);
    PinValue readVariable(int pin) const;
    void deliverFirstValues();
    void applyEvent(const PinEvent& event, int offset);
    void notify(int pin);
    void processRange(int from, int to);
    bool check(int32_t answer, const char* call);

    void transmitPinStatus(int pin, int status, int64_t clock);
    float pinValueNow(int pin) const;
    int allocateSharedTable(const SESharedTableRequest* request);

    std::shared_ptr<PluginLibrary> library_;
    SEModuleCalls2* calls_ = nullptr;
    SEPanelCalls2* panel_ = nullptr;
    std::vector<void*> variables_;
    std::vector<std::string> texts_;  // host-owned text of text inputs
    int64_t block_clock_ = 0;
    int64_t current_clock_ = 0;
    std::size_t delivered_to_panel_ = 0;
    int repaint_requests_ = 0;
    std::vector<int> panel_service_log_;
};

}  // namespace vorlane::host
