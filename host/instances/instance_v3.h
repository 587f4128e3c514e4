#pragma once
// A version-3 module instance: the DSP object (and the GUI object, when the module has one)
// made through the plug-in's factory, with the host interfaces they talk to.
//
// GUI pins follow their DSP pins by name: a value arriving at or leaving a DSP pin reaches
// the GUI pin of the same name (between blocks, with guiSetPin then guiNotifyPin); a value
// the GUI transmits on such a pin reaches the DSP input at the next block.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/engine/instance.h"
#include "host/instances/v3_dsp_host.h"
#include "host/instances/v3_gui_host.h"
#include "host/plugins/plugin_library.h"
#include "hostbind/v3/mp_api.h"

namespace vorlane::host {

class InstanceV3 final : public Instance, private V3DspCalls, private V3GuiCalls {
public:
    InstanceV3(EngineServices& engine, std::string name, std::shared_ptr<PluginLibrary> library);
    ~InstanceV3() override;

    void start() override;
    void runBlock(int64_t clock, int count) override;
    void servicePanel() override;
    bool hasPanelObject() const override { return gui_ != nullptr; }
    bool paintPanel(void* device_context, int width, int height) override;
    void stop() override;
    void setInitialGuiValue(int gui_pin, const PinValue& value) override;
    void postGui(PinEvent event) override;
    void reserveEvents(std::size_t count) override;
    PinValue guiValue(int gui_pin) const override;

    int repaintRequests() const { return repaint_requests_; }

private:
    void makeGui();
    // Fails the instance when the module refused a call or threw inside it.
    bool checkDiagnostics();
    void addEvent(int32_t offset, int32_t type, int32_t pin, std::span<const uint8_t> bytes);
    // A MIDI message of due_, whose bytes stay in place through the process call: a long one
    // (system exclusive) is pointed at, never copied, so delivering it allocates nothing.
    void addMidiEvent(int32_t offset, int32_t pin, const ByteList& bytes);
    void linkEvents();
    void queueApplied(const PinEvent& event, int offset);
    void deliverFirstValues();
    std::vector<uint8_t> rawOf(const PinInfo& pin, const PinValue& value) const;
    PinValue valueOf(const PinInfo& pin, int32_t size, const void* data) const;
    void mirrorToGui(int dsp_pin, const PinValue& value);

    // Calls from the module, through its host objects.
    void pinFromDsp(int32_t time, int32_t pin, int32_t size, const void* data) override;
    void streamingFromDsp(int32_t time, int32_t pin, bool streaming) override;
    void sleepFromDsp() override { sleeping_ = true; }
    void transmitFromGui(int32_t gui_pin, int32_t size, const void* data) override;
    int32_t resolveName(const char16_t* name, int32_t max_chars, char16_t* out) override;
    void repaintRequested() override { ++repaint_requests_; }

    std::shared_ptr<PluginLibrary> library_;
    std::unique_ptr<V3DspHost> dsp_host_;
    std::unique_ptr<V3GuiHost> gui_host_;
    gmpi::IMpPlugin* plugin_ = nullptr;
    gmpi::IMpKitDiagnostics* diagnostics_ = nullptr;  // what the kit refused, when it says
    gmpi::IMpUserInterface* gui_ = nullptr;
    gmpi::IMpGraphics* graphics_ = nullptr;

    std::vector<int> dsp_to_gui_;
    std::vector<int> gui_to_dsp_;
    std::vector<PinValue> gui_values_;
    std::vector<std::pair<int, PinValue>> gui_pending_;
    std::vector<PinEvent> gui_events_;  // events for GUI-only pins from the patch

    std::vector<gmpi::MpEvent> events_;  // reused every block
    std::vector<std::vector<uint8_t>> payloads_;
    std::size_t payload_count_ = 0;
    int64_t block_clock_ = 0;
    int repaint_requests_ = 0;
};

}  // namespace vorlane::host
