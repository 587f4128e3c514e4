#pragma once
// Version-3 module kit: the DSP base class (Module / MidiModule derive from it).
//
//   class Module : public gmpi::MpBase {
//   public:
//       using MpBase::MpBase;
//       static constexpr auto pins() {                // one list binds and describes (mp_pin_table.h)
//           return gmpi::pinTable(gmpi::pin<&Module::wave_>("Wave"), gmpi::pin<&Module::signal_>("Signal"));
//       }
//       int32_t openPlugin() override;  // optional; call MpBase::openPlugin() first
//       void pinsUpdated() override;    // after the values of one event time are stored
//       void capture(int offset, int count);  // a sample routine: selectSampleRoutine(&Module::capture)
//   private:
//       gmpi::BlobOutPin wave_;
//       gmpi::AudioInPin signal_;
//   };
//   MP_REGISTER_DSP(Module, u"TALVERNA SCOPE INFO")
//
// process(count, events) runs the chosen sample routine between event times; at each event
// time it sets blockPosition, stores the values (isUpdated() true), delivers MIDI through
// receiveMidi, calls pinsUpdated once if values came, then clears the flags. With
// allowSleep(true) the kit asks the host to sleep after a block in which no audio input
// streamed; the host wakes the object when an event arrives for it.
//
// Host misuse (open twice, a process call before open or with a negative count, a buffer for a
// pin that is not audio) is refused: the call fails (or, for process, does nothing) and
// lastError() (IMpKitDiagnostics) names the call and what was wrong.
#include <cstdint>
#include <string>

#include "hostbind/v3/mp_object.h"
#include "hostbind/v3/mp_pins.h"

namespace gmpi {

class MpBase : public MpObject<IMpPlugin> {
public:
    explicit MpBase(IMpUnknown* host);
    // Overridables, after the destructor in the interface's slot order (the host reaches
    // openPlugin through IMpPlugin::open).
    ~MpBase() override;
    virtual void receiveMidi(int pin, const unsigned char* bytes, int size);
    virtual void pinsUpdated() {}
    virtual void graphStarted();  // default: every output sends its present value
    virtual int32_t openPlugin();

    // IMpUnknown / IMpPlugin (the host's side; each call behind an exception barrier).
    int32_t queryInterface(const MpGuid& iid, void** object) override;
    int32_t open() override;
    int32_t setBuffer(int32_t pin, float* buffer) override;
    void process(int32_t count, const MpEvent* events) override;
    int32_t receiveMessageFromGui(int32_t id, int32_t size, const void* data) override;

    // Whether the host answered the DSP host interface (the object cannot work without it).
    bool hostAnswered() const { return host_ != nullptr; }

protected:
    template <class T>
    void selectSampleRoutine(void (T::*routine)(int offset, int count)) {
        routine_ = static_cast<Routine>(routine);
    }
    int32_t blockPosition() const { return block_position_; }
    void allowSleep(bool allowed) { sleep_allowed_ = allowed; }
    void hostSleep();
    float hostSampleRate();
    // Full path of a name (relative names against the host's data folder); empty when it fails.
    std::u16string hostResolvePath(const std::u16string& name);
    // Sends a raw value of an output pin (-1: at blockPosition).
    void hostSetPin(int32_t time, int32_t pin, int32_t size, const void* data);

    void sendRaw(const MpPinBase& pin, int32_t block_position, int32_t size, const void* data) override;
    void sendStreaming(const MpPinBase& pin, int32_t block_position, bool streaming) override;

private:
    using Routine = void (MpBase::*)(int, int);
    void applyEvent(const MpEvent& event, bool& values_came);
    void runRoutine(int from, int to);
    bool anyInputStreams() const;

    IMpPluginHost* host_ = nullptr;
    Routine routine_ = nullptr;
    int32_t block_position_ = 0;
    bool sleep_allowed_ = false;
    bool opened_ = false;
};

}  // namespace gmpi
