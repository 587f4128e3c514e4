// "Vorlane Test Recorder": keeps every MIDI message and blob value that reaches it, with the
// sample clock of its arrival, and publishes the whole record on "Log" after each arrival
// (tests read it with host.value). One entry: clock (8 bytes), pin index (1 byte), size
// (4 bytes), the bytes; little-endian. Blob values that arrive at one sample on one pin
// count once (the module interface delivers them as one update).
#include <cstdint>

#include "hostbind/v3/mp_sdk.h"

namespace {

using namespace gmpi;

class Module : public MpBase {
public:
    using MpBase::MpBase;
    static constexpr auto pins() {
        using gmpi::pin;
        return gmpi::pinTable(pin<&Module::midi_in_>("MIDI In"), pin<&Module::blob_1_>("Blob 1"),
                              pin<&Module::blob_2_>("Blob 2"), pin<&Module::log_>("Log"));
    }
    int32_t openPlugin() override {
        selectSampleRoutine(&Module::count);
        return MpBase::openPlugin();
    }
    void receiveMidi(int pin, const unsigned char* bytes, int size) override { keep(pin, bytes, size); }
    void pinsUpdated() override {
        for (BlobInPin* blob : {&blob_1_, &blob_2_})
            if (blob->isUpdated())
                keep(blob->getIndex(), blob->getValue().data(), static_cast<int>(blob->getValue().size()));
    }

private:
    // Counts the samples before each arrival: the routine runs up to every event time.
    void count(int, int samples) { clock_ += samples; }

    void keep(int pin, const uint8_t* bytes, int size) {
        MpBlob record = log_.getValue();
        for (int i = 0; i < 8; ++i) record.push_back(static_cast<uint8_t>(static_cast<uint64_t>(clock_) >> (8 * i)));
        record.push_back(static_cast<uint8_t>(pin));
        for (int i = 0; i < 4; ++i) record.push_back(static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * i)));
        if (size > 0) record.insert(record.end(), bytes, bytes + size);
        log_.setValue(record);
    }

    MidiInPin midi_in_;
    BlobInPin blob_1_;
    BlobInPin blob_2_;
    BlobOutPin log_;
    int64_t clock_ = 0;
};

}  // namespace

MP_REGISTER_DSP(Module, u"Vorlane Test Recorder")
