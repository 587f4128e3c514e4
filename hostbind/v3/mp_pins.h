#pragma once
// Pins of version-3 modules. A module declares pin members and lists them once, in index order,
// in its pin table (mp_pin_table.h); the kit binds them when it makes the object.
//
// DSP side:
//   TextInPin / TextOutPin   std::u16string       getValue(), isUpdated(); out: setValue(v [, blockPosition])
//   IntInPin / IntOutPin     int32_t
//   BlobInPin / BlobOutPin   MpBlob (bytes)
//   AudioInPin               getValue(offset), isStreaming()
//   AudioOutPin              getBuffer() (float*), setStreaming(bool [, blockPosition])
//   MidiInPin                messages arrive in receiveMidi(pin, bytes, size)
//   MidiOutPin               send(bytes, size [, blockPosition]), straight from the caller's bytes
// An output's setValue stores the value and sends it through hostSetPin at blockPosition
// (the present position when left out). Inputs are set by the host before pinsUpdated.
//
// GUI side (values both ways): TextGuiPin, IntGuiPin, BlobGuiPin; setValue(v) stores and
// transmits with guiTransmitPin; a value from the host arrives with guiSetPin and runs the
// pin's callback on guiNotifyPin.
#include <cstdint>
#include <string>
#include <vector>

#include "hostbind/v3/mp_api.h"
#include "hostbind/v3/mp_codec.h"

namespace gmpi {

using MpBlob = std::vector<uint8_t>;

class MpPinBase;

// What a pin sends through: the DSP base or the GUI base. Values leave as they travel (see
// mp_codec.h) straight from the pin's own storage, so sending copies and allocates nothing.
class MpPinOwner {
public:
    // A value of `pin` at block_position (-1: the present position; the GUI side has none).
    virtual void sendRaw(const MpPinBase& pin, int32_t block_position, int32_t size, const void* data) = 0;
    // Whether the audio output `pin` changes from sample to sample.
    virtual void sendStreaming(const MpPinBase& pin, int32_t block_position, bool streaming) = 0;

protected:
    ~MpPinOwner() = default;
};

class MpPinBase {
public:
    MpPinBase() = default;
    MpPinBase(const MpPinBase&) = delete;
    MpPinBase& operator=(const MpPinBase&) = delete;
    virtual ~MpPinBase() = default;

    int getIndex() const { return index_; }
    const char* name() const { return name_; }
    bool isUpdated() const { return updated_; }
    virtual int32_t kind() const = 0;
    virtual int32_t direction() const = 0;

    // A value from the host, as it travels.
    virtual void setRaw(int32_t, const void*) {}
    // Sends the present value (control outputs and GUI pins) or streaming state (audio
    // outputs) at block_position; inputs and MIDI pins have nothing to send.
    virtual void transmit(int32_t) {}

    // Set by the bases.
    void bind(int index, const char* name, MpPinOwner* owner) {
        index_ = index;
        name_ = name;
        owner_ = owner;
    }
    void setUpdated(bool updated) { updated_ = updated; }

protected:
    int index_ = -1;
    const char* name_ = "";
    bool updated_ = false;
    MpPinOwner* owner_ = nullptr;
};

namespace detail {

inline void decode(int32_t size, const void* data, int32_t& value) { value = codec::decodeInt(size, data); }
inline void decode(int32_t size, const void* data, std::u16string& value) { value = codec::decodeText(size, data); }
inline void decode(int32_t size, const void* data, MpBlob& value) { value = codec::decodeBytes(size, data); }

// A value's bytes as they travel, in place: an integer's 4 bytes, a text's UTF-16 units, a blob.
inline int32_t rawSize(const int32_t&) { return 4; }
inline const void* rawData(const int32_t& value) { return &value; }
inline int32_t rawSize(const std::u16string& value) { return static_cast<int32_t>(value.size() * 2); }
inline const void* rawData(const std::u16string& value) { return value.data(); }
inline int32_t rawSize(const MpBlob& value) { return static_cast<int32_t>(value.size()); }
inline const void* rawData(const MpBlob& value) { return value.data(); }

}  // namespace detail

// GUI pins carry values both ways; their direction code says so (2).
inline constexpr int32_t MP_BOTH = 2;

template <class T, int32_t Kind, int32_t Direction>
class MpControlPin : public MpPinBase {
public:
    static constexpr int32_t kKind = Kind;
    static constexpr int32_t kDirection = Direction;
    const T& getValue() const { return value_; }
    operator const T&() const { return value_; }
    // Stores the value; outputs and GUI pins also send it.
    void setValue(const T& value, int32_t block_position = -1) {
        value_ = value;
        transmit(block_position);
    }
    int32_t kind() const override { return Kind; }
    int32_t direction() const override { return Direction; }
    void setRaw(int32_t size, const void* data) override { detail::decode(size, data, value_); }
    void transmit(int32_t block_position = -1) override {
        if (owner_ != nullptr && Direction != MP_IN)
            owner_->sendRaw(*this, block_position, detail::rawSize(value_), detail::rawData(value_));
    }

private:
    T value_{};
};

using TextInPin = MpControlPin<std::u16string, MP_PIN_TEXT, MP_IN>;
using TextOutPin = MpControlPin<std::u16string, MP_PIN_TEXT, MP_OUT>;
using IntInPin = MpControlPin<int32_t, MP_PIN_INT, MP_IN>;
using IntOutPin = MpControlPin<int32_t, MP_PIN_INT, MP_OUT>;
using BlobInPin = MpControlPin<MpBlob, MP_PIN_BLOB, MP_IN>;
using BlobOutPin = MpControlPin<MpBlob, MP_PIN_BLOB, MP_OUT>;
using TextGuiPin = MpControlPin<std::u16string, MP_PIN_TEXT, MP_BOTH>;
using IntGuiPin = MpControlPin<int32_t, MP_PIN_INT, MP_BOTH>;
using BlobGuiPin = MpControlPin<MpBlob, MP_PIN_BLOB, MP_BOTH>;

class AudioInPin : public MpPinBase {
public:
    static constexpr int32_t kKind = MP_PIN_AUDIO;
    static constexpr int32_t kDirection = MP_IN;
    float getValue(int offset) const { return buffer_ != nullptr ? buffer_[offset] : 0.0f; }
    bool isStreaming() const { return streaming_; }
    int32_t kind() const override { return MP_PIN_AUDIO; }
    int32_t direction() const override { return MP_IN; }
    void setBuffer(float* buffer) { buffer_ = buffer; }
    void setStreamingFromHost(bool streaming) { streaming_ = streaming; }

private:
    const float* buffer_ = nullptr;
    bool streaming_ = false;
};

class AudioOutPin : public MpPinBase {
public:
    static constexpr int32_t kKind = MP_PIN_AUDIO;
    static constexpr int32_t kDirection = MP_OUT;
    float* getBuffer() const { return buffer_; }
    bool isStreaming() const { return streaming_; }
    // Tells the receivers whether this output changes from sample to sample.
    void setStreaming(bool streaming, int32_t block_position = -1) {
        streaming_ = streaming;
        transmit(block_position);
    }
    int32_t kind() const override { return MP_PIN_AUDIO; }
    int32_t direction() const override { return MP_OUT; }
    void transmit(int32_t block_position = -1) override {
        if (owner_ != nullptr) owner_->sendStreaming(*this, block_position, streaming_);
    }
    void setBuffer(float* buffer) { buffer_ = buffer; }

private:
    float* buffer_ = nullptr;
    bool streaming_ = false;
};

class MidiInPin : public MpPinBase {
public:
    static constexpr int32_t kKind = MP_PIN_MIDI;
    static constexpr int32_t kDirection = MP_IN;
    int32_t kind() const override { return MP_PIN_MIDI; }
    int32_t direction() const override { return MP_IN; }
};

class MidiOutPin : public MpPinBase {
public:
    static constexpr int32_t kKind = MP_PIN_MIDI;
    static constexpr int32_t kDirection = MP_OUT;
    // The message goes out from the caller's bytes; nothing is kept or copied.
    void send(const unsigned char* bytes, int size, int32_t block_position = -1) {
        if (owner_ != nullptr) owner_->sendRaw(*this, block_position, size > 0 ? size : 0, bytes);
    }
    int32_t kind() const override { return MP_PIN_MIDI; }
    int32_t direction() const override { return MP_OUT; }
};

}  // namespace gmpi
