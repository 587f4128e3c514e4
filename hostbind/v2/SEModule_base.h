#pragma once
// Version-2 module kit: the processing-object base class a module derives from.
//
// A module derives from se_kit::WithPinTable<Module> (se_pins.h), which walks the module's pin
// table for getPinProperties; it writes open/onPinStatusChange and its process routines, plus one
// SE_DECLARE_MODULE line. Everything else -- the calls record the host uses, the exception
// barrier, the host-misuse checks and the service calls -- lives here.
//
//   class Module final : public se_kit::WithPinTable<Module> {
//   public:
//       using WithPinTable::WithPinTable;
//       static constexpr auto pins() {
//           return se_kit::pinTable(se_kit::pin<&Module::in_>("In", "0"), se_kit::pin<&Module::out_>("Out", "0"));
//       }
//       void open() override { SEModule_base::open(); setProcessRoutine(&Module::run); }
//       void run(int start_offset, int sample_count);
//   private:
//       se_kit::AudioIn in_;
//       se_kit::AudioOut out_;
//   };
//   SE_DECLARE_MODULE(Module, "QZ MM", "QZ MM v1.0")
//
// Pin variables: the host writes into the members the table binds. Audio: the buffer address;
// a process routine reads/writes buffer[start_offset .. start_offset + sample_count).
// Enumeration: a 16-bit integer. Float: a float. Text: a char* (inputs: host-owned text, valid
// until the next change; outputs: point it at the module's own NUL-terminated text).
// Control outputs (enum, float, text) reach their peers when the module announces them with
// transmitPinStatus: the host reads the member at that moment.
//
// Every host call is [processing thread], except construction, open, close and destruction
// ([main thread]); our host never calls one object from two threads at once.
#include <cstdint>

#include "hostbind/plugin_export.h"
#include "hostbind/v2/se_abi.h"

class SEModule_base {
public:
    SEModule_base(seaudioMasterCallback2 callback, void* host_handle);
    SEModule_base(const SEModule_base&) = delete;
    SEModule_base& operator=(const SEModule_base&) = delete;

    // Operations, in the interface's slot order.
    virtual ~SEModule_base();
    virtual void onPinStatusChange(int pin);                          // an input's status/value changed
    virtual intptr_t event(int32_t code, intptr_t value, void* ptr);  // unused slot, kept for order
    virtual intptr_t dispatch(int32_t code, int32_t index, intptr_t value, void* ptr, float opt);  // unused slot
    virtual void open();  // pins are bound when this runs
    virtual void close();
    virtual void reserved();  // the empty slot
    virtual void setSampleRate(float rate);
    virtual void setBlockSize(int size);
    virtual float sampleRate() const;  // default 44100
    virtual int blockSize() const;     // default 1024
    virtual bool getPinProperties(int index, PinDescription* pin) = 0;

    // The record the host calls through (makeModule hands out its address).
    SEModuleCalls2* calls() { return &calls_; }

protected:
    // The routine the host calls with (start offset into every buffer, sample count).
    // The default routine, until a module picks one, writes nothing.
    template <class T>
    void setProcessRoutine(void (T::*routine)(int start_offset, int sample_count)) {
        routine_ = static_cast<Routine>(routine);
    }

    // The last block before sleep: `routine` becomes the process routine and writes one more
    // block (blockSize() samples, however the host splits them into calls); every call that
    // ends the block or comes after it then asks to sleep, once `routine` has run. Called again,
    // it starts the block anew; setProcessRoutine ends it.
    template <class T>
    void oneMoreBlockThenSleep(void (T::*routine)(int start_offset, int sample_count)) {
        last_block_routine_ = static_cast<Routine>(routine);
        sleep_countdown_ = blockSize();
        routine_ = &SEModule_base::runLastBlock;
    }

    // Host services.
    void transmitPinStatus(int pin, int status, int64_t clock);       // 0
    int64_t sampleClock();                                            // 3
    float pinValueNow(int pin);                                       // 8: audio: buffer[now - C]
    int pinStatus(int pin);                                           // present status of an input
    void requestSleep();                                              // 10
    void sendToPanel(int byte_count, int32_t tag, const void* data);  // 17
    // 20: *address_variable gets the block shared under `name` (sample_rate -1: any rate);
    // nonzero when the block is new (zero-filled), and the caller fills it.
    int allocateSharedTable(float** address_variable, int float_count, const char* name, float sample_rate);

    intptr_t callHost(int32_t code, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

private:
    using Routine = void (SEModule_base::*)(int, int);
    void writeNothing(int start_offset, int sample_count);
    void runLastBlock(int start_offset, int sample_count);
    void runRoutine(int start_offset, int sample_count);

    static int32_t destroyCall(SEModuleCalls2*);
    static int32_t getPinPropertiesCall(SEModuleCalls2*, int32_t, PinDescription*);
    static int32_t setSampleRateCall(SEModuleCalls2*, float);
    static int32_t setBlockSizeCall(SEModuleCalls2*, int32_t);
    static int32_t openCall(SEModuleCalls2*);
    static int32_t closeCall(SEModuleCalls2*);
    static int32_t pinStatusChangeCall(SEModuleCalls2*, int32_t);
    static int32_t processCall(SEModuleCalls2*, int32_t, int32_t);
    static const char* lastErrorCall(SEModuleCalls2*);

    seaudioMasterCallback2 callback_;
    void* host_handle_;
    SEModuleCalls2 calls_{};
    Routine routine_ = &SEModule_base::writeNothing;
    Routine last_block_routine_ = &SEModule_base::writeNothing;
    int sleep_countdown_ = 0;  // samples of the last block still to write
    float sample_rate_ = 44100.0f;
    int block_size_ = 1024;
    bool opened_ = false;
    const char* last_error_ = "";
};

// Registration: defines the C exports of a module without a panel. Once per plug-in .cpp.
#define SE_DECLARE_MODULE(ModuleClass, module_name, about_text)                                                    \
    extern "C" VORLANE_EXPORT int32_t getModuleProperties(int32_t index, ModuleProperties* properties) {           \
        return se_kit::fillProperties(index, properties, module_name, about_text, false);                          \
    }                                                                                                              \
    extern "C" VORLANE_EXPORT void* makeModule(int32_t index, int32_t kind, seaudioMasterCallback2 callback,       \
                                               void* host_handle) {                                                \
        if (index != 0 || kind != kMakeProcessing) return nullptr;                                                 \
        return se_kit::makeProcessing([&]() -> SEModule_base* { return new ModuleClass(callback, host_handle); }); \
    }

namespace se_kit {

// A control value watched for rises (a Voice input): rises(v) remembers v when it differs from
// the last value and is true when that last value was 0 or below and v is above 0. A new
// RisingEdge starts from a last value of 0.
class RisingEdge {
public:
    bool rises(float value) {
        if (value == last_) return false;
        const bool rose = last_ <= 0.0f && value > 0.0f;
        last_ = value;
        return rose;
    }

private:
    float last_ = 0.0f;
};

int32_t fillProperties(int32_t index, ModuleProperties* properties, const char* name, const char* about,
                       bool has_panel) noexcept;

// Runs the construction behind the exception barrier: null when it throws.
template <class Make>
void* makeProcessing(Make make) noexcept {
    try {
        return make()->calls();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace se_kit
