#pragma once
// One module instance inside the engine: its pins (values, statuses, buffers), the queue of
// events waiting for it, and the calls the engine makes block by block. The interface
// versions and the built-in sources derive from it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/engine/engine_services.h"
#include "host/pins/module_info.h"
#include "host/pins/pin_value.h"

namespace vorlane::host {

// A message from a processing object to its panel, as sent.
struct PanelMessage {
    int64_t clock = 0;
    int32_t tag = 0;
    std::vector<uint8_t> bytes;
};

struct PinState {
    const PinInfo* info = nullptr;
    PinValue value;               // present value (control pins; the constant of an unwired audio input)
    int status = 0;               // 0 static, 1 one change, 2 streaming
    bool connected = false;       // inputs: wired to an output
    std::span<float> own_buffer;  // audio outputs; unwired audio inputs (the constant); engine-owned
    float* buffer = nullptr;      // audio: what the module reads or writes
    bool constant_dirty = false;  // unwired audio input changed inside the last block
};

class Instance {
public:
    Instance(EngineServices& engine, std::string name, ModuleInfo info);
    virtual ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    const std::string& name() const { return name_; }
    const ModuleInfo& info() const { return info_; }

    // Set-up, before start.
    void setInitialValue(int pin, const PinValue& value);
    void connectAudioInput(int pin, float* source_buffer);
    void markConnected(int pin);
    float* audioBuffer(int pin) { return pins_.at(static_cast<std::size_t>(pin)).buffer; }

    // Creation, open and first values. Throws HostError when the module cannot be made.
    virtual void start() = 0;
    // One block (or the last, shorter one) starting at `clock`.
    virtual void runBlock(int64_t clock, int count) = 0;
    // Between blocks, on the thread that owns panels: hand over what the panel side gets.
    virtual void servicePanel() {}
    // Panel side present (v2 panel or v3 GUI).
    virtual bool hasPanelObject() const { return false; }
    // Draw the panel into a device context (an HDC); false when there is no panel.
    virtual bool paintPanel(void* /*device_context*/, int /*width*/, int /*height*/) { return false; }
    // Close and destroy the module objects.
    virtual void stop() {}

    // An event for one of this instance's inputs (kept in clock order, stable). While the
    // instance is suspended (its voice is asleep) events are merged per pin: the latest value and
    // status wait, delivered at the first sample of the block it wakes in.
    void post(PinEvent event);

    // Voice sections: the section instance that runs this one (null: the engine runs it).
    Instance* section() const { return section_; }
    void setSection(Instance* section) { section_ = section; }
    bool suspended() const { return suspended_; }
    void setSuspended(bool suspended) { suspended_ = suspended; }
    // Room for `count` events waiting at once, so that posting them allocates nothing (the
    // queues hold 64 from the start; more still fit, by growing).
    virtual void reserveEvents(std::size_t count);
    // Version-3 GUI-only pins: a first value before start, an event while running.
    virtual void setInitialGuiValue(int /*gui_pin*/, const PinValue& /*value*/) {}
    virtual void postGui(PinEvent /*event*/) {}

    // What tests and outputs read.
    const PinState& pin(int index) const { return pins_.at(static_cast<std::size_t>(index)); }
    virtual PinValue guiValue(int /*gui_pin*/) const { return {}; }
    const std::vector<PanelMessage>& panelMessages() const { return panel_log_; }
    bool sleeping() const { return sleeping_; }
    std::size_t queuedEvents() const { return queue_.size(); }  // posted, not yet delivered
    int64_t processCalls() const { return process_calls_; }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_text_; }

protected:
    // Moves every queued event due before `end_clock` into `due`, in order.
    void takeDueEvents(int64_t end_clock, std::vector<PinEvent>& due);
    // Refills unwired audio inputs whose constant changed inside the previous block.
    void refreshConstantInputs() {
        if (constants_dirty_) refillConstants();
    }
    void refillConstants();
    // Writes an event's number into an unwired audio input from `offset` on.
    void applyConstant(PinState& state, double number, int offset);
    void fail(const std::string& what);
    int blockSize() const;
    // A module that sleeps leaves its outputs as it last wrote them, which it wrote static. The
    // buffers past that point still hold an earlier, longer block: once asleep, each audio
    // output's last written sample is copied to the buffer's end, so that a longer block than
    // the last one written reads the static value throughout. `noteWritten` after each process
    // call (the end of what it wrote), `holdOutputs` when a call is skipped for sleep.
    void noteWritten(int end) {
        written_end_ = end;
        outputs_held_ = false;
    }
    void holdOutputs();

    EngineServices& engine_;
    std::string name_;
    ModuleInfo info_;
    std::vector<PinState> pins_;
    std::vector<PinEvent> queue_;
    std::vector<PinEvent> due_;  // reused every block
    std::vector<PanelMessage> panel_log_;
    bool constants_dirty_ = false;  // some unwired audio input needs a refill
    bool sleeping_ = false;
    int written_end_ = 0;        // where the module's last process call stopped writing
    bool outputs_held_ = false;  // the outputs past written_end_ hold the last sample
    Instance* section_ = nullptr;
    bool suspended_ = false;
    int64_t process_calls_ = 0;
    bool failed_ = false;
    std::string failure_text_;
};

}  // namespace vorlane::host
