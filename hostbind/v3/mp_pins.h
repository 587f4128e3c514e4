#pragma once
// Pins of version-3 modules. A module declares pin members and binds them, in index order,
// with initializePin(pin) in its constructor (MpBase or MpGuiBase).
//
// DSP side:
//   TextInPin / TextOutPin   std::u16string       getValue(), isUpdated(); out: setValue(v [, blockPosition])
//   IntInPin / IntOutPin     int32_t
//   BlobInPin / BlobOutPin   MpBlob (bytes)
//   AudioInPin               getBuffer() (const float*), isStreaming(), getValue(offset)
//   AudioOutPin              getBuffer() (float*), setStreaming(bool [, blockPosition])
//   MidiInPin                messages arrive in receiveMidi(pin, bytes, size)
//   MidiOutPin               send(bytes, size [, blockPosition])
// An output's setValue stores the value and sends it through hostSetPin at blockPosition
// (the present position when left out). Inputs are set by the host before pinsUpdated.
//
// GUI side (values both ways): TextGuiPin, IntGuiPin, BlobGuiPin; setValue(v) stores and
// transmits with guiTransmitPin; a value from the host arrives with guiSetPin and runs the
// pin's callback on guiNotifyPin.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hostbind/v3/mp_api.h"

namespace gmpi {

using MpBlob = std::vector<uint8_t>;

class MpPinBase;

// What a pin sends through: the DSP base or the GUI base.
class MpPinOwner {
public:
    virtual void sendPin(MpPinBase& pin, int32_t block_position) = 0;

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
    bool isUpdated() const { return updated_; }
    virtual int32_t kind() const = 0;
    virtual int32_t direction() const = 0;

    // The value as it travels between host and module.
    virtual void setRaw(int32_t, const void*) {}
    virtual void getRaw(std::vector<uint8_t>&) const {}

    // Set by the bases.
    void bind(int index, MpPinOwner* owner) {
        index_ = index;
        owner_ = owner;
    }
    void setUpdated(bool updated) { updated_ = updated; }

protected:
    int index_ = -1;
    bool updated_ = false;
    MpPinOwner* owner_ = nullptr;
};

namespace detail {

inline void decode(int32_t size, const void* data, int32_t& value) {
    value = 0;
    if (size >= 4 && data != nullptr) std::memcpy(&value, data, 4);
}
inline void encode(const int32_t& value, std::vector<uint8_t>& out) {
    out.resize(4);
    std::memcpy(out.data(), &value, 4);
}
inline void decode(int32_t size, const void* data, std::u16string& value) {
    value.assign(static_cast<std::size_t>(size > 0 ? size : 0) / 2, u'\0');
    if (!value.empty()) std::memcpy(value.data(), data, value.size() * 2);
}
inline void encode(const std::u16string& value, std::vector<uint8_t>& out) {
    out.resize(value.size() * 2);
    if (!value.empty()) std::memcpy(out.data(), value.data(), out.size());
}
inline void decode(int32_t size, const void* data, MpBlob& value) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    value.assign(bytes, bytes + (size > 0 && bytes != nullptr ? size : 0));
}
inline void encode(const MpBlob& value, std::vector<uint8_t>& out) { out = value; }

}  // namespace detail

template <class T, int32_t Kind, int32_t Direction>
class MpControlPin : public MpPinBase {
public:
    const T& getValue() const { return value_; }
    operator const T&() const { return value_; }
    // Stores the value; outputs and GUI pins also send it.
    void setValue(const T& value, int32_t block_position = -1) {
        value_ = value;
        if (owner_ != nullptr && Direction != MP_IN) owner_->sendPin(*this, block_position);
    }
    int32_t kind() const override { return Kind; }
    int32_t direction() const override { return Direction; }
    void setRaw(int32_t size, const void* data) override { detail::decode(size, data, value_); }
    void getRaw(std::vector<uint8_t>& out) const override { detail::encode(value_, out); }

private:
    T value_{};
};

// GUI pins carry values both ways; their direction code says so (2).
inline constexpr int32_t MP_BOTH = 2;

using TextInPin = MpControlPin<std::u16string, MP_PIN_TEXT, MP_IN>;
using TextOutPin = MpControlPin<std::u16string, MP_PIN_TEXT, MP_OUT>;
using IntInPin = MpControlPin<int32_t, MP_PIN_INT, MP_IN>;
using IntOutPin = MpControlPin<int32_t, MP_PIN_INT, MP_OUT>;
using BlobInPin = MpControlPin<MpBlob, MP_PIN_BLOB, MP_IN>;
using BlobOutPin = MpControlPin<MpBlob, MP_PIN_BLOB, MP_OUT>;
using StringInPin = TextInPin;
using StringOutPin = TextOutPin;
using TextGuiPin = MpControlPin<std::u16string, MP_PIN_TEXT, MP_BOTH>;
using StringGuiPin = TextGuiPin;
using IntGuiPin = MpControlPin<int32_t, MP_PIN_INT, MP_BOTH>;
using BlobGuiPin = MpControlPin<MpBlob, MP_PIN_BLOB, MP_BOTH>;

class AudioInPin : public MpPinBase {
public:
    const float* getBuffer() const { return buffer_; }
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
    float* getBuffer() const { return buffer_; }
    bool isStreaming() const { return streaming_; }
    // Tells the receivers whether this output changes from sample to sample.
    void setStreaming(bool streaming, int32_t block_position = -1) {
        streaming_ = streaming;
        if (owner_ != nullptr) owner_->sendPin(*this, block_position);
    }
    int32_t kind() const override { return MP_PIN_AUDIO; }
    int32_t direction() const override { return MP_OUT; }
    void setBuffer(float* buffer) { buffer_ = buffer; }

private:
    float* buffer_ = nullptr;
    bool streaming_ = false;
};

class MidiInPin : public MpPinBase {
public:
    int32_t kind() const override { return MP_PIN_MIDI; }
    int32_t direction() const override { return MP_IN; }
};

class MidiOutPin : public MpPinBase {
public:
    void send(const unsigned char* bytes, int size, int32_t block_position = -1) {
        message_.assign(bytes, bytes + (size > 0 ? size : 0));
        if (owner_ != nullptr) owner_->sendPin(*this, block_position);
    }
    int32_t kind() const override { return MP_PIN_MIDI; }
    int32_t direction() const override { return MP_OUT; }
    void getRaw(std::vector<uint8_t>& out) const override { out = message_; }

private:
    std::vector<uint8_t> message_;
};

}  // namespace gmpi
