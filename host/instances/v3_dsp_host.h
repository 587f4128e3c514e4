#pragma once
// What a version-3 DSP object sees of the host (the DSP host interface): pin values and
// streaming out, sleep, sample rate and block size, path names resolved. The host object passes
// the object's calls on to the instance that owns it, through V3DspCalls.
#include <cstdint>

#include "host/engine/audio_thread_watch.h"
#include "hostbind/v3/mp_api.h"

namespace vorlane::host {

// What the DSP host object asks of its instance (InstanceV3 implements it).
class V3DspCalls {
public:
    virtual void pinFromDsp(int32_t time, int32_t pin, int32_t size, const void* data) = 0;
    virtual void streamingFromDsp(int32_t time, int32_t pin, bool streaming) = 0;
    virtual void sleepFromDsp() = 0;
    virtual int32_t resolveName(const char16_t* name, int32_t max_chars, char16_t* out) = 0;

protected:
    ~V3DspCalls() = default;
};

// The DSP object's view of the host. What it does for the object is the host's own work, not
// counted against the object by the audio-thread watch.
class V3DspHost final : public gmpi::IMpPluginHost {
public:
    V3DspHost(V3DspCalls& owner, float sample_rate, int32_t block_size)
        : owner_(owner), sample_rate_(sample_rate), block_size_(block_size) {}
    int32_t queryInterface(const gmpi::MpGuid& iid, void** object) override {
        if (object == nullptr) return gmpi::MP_FAIL;
        *object = nullptr;
        if (!(iid == gmpi::MP_IID_UNKNOWN || iid == gmpi::MP_IID_PLUGIN_HOST)) return gmpi::MP_NOSUPPORT;
        *object = static_cast<gmpi::IMpPluginHost*>(this);
        return gmpi::MP_OK;
    }
    int32_t addRef() override { return 1; }  // owned by the instance, which outlives the module
    int32_t release() override { return 1; }
    int32_t setPin(int32_t time, int32_t pin, int32_t size, const void* data) override {
        const audio_thread::HostService service;
        owner_.pinFromDsp(time, pin, size, data);
        return gmpi::MP_OK;
    }
    int32_t setPinStreaming(int32_t time, int32_t pin, int32_t is_streaming) override {
        const audio_thread::HostService service;
        owner_.streamingFromDsp(time, pin, is_streaming != 0);
        return gmpi::MP_OK;
    }
    int32_t sleep() override {
        const audio_thread::HostService service;
        owner_.sleepFromDsp();
        return gmpi::MP_OK;
    }
    int32_t getSampleRate(float* rate) override {
        if (rate == nullptr) return gmpi::MP_FAIL;
        *rate = sample_rate_;
        return gmpi::MP_OK;
    }
    int32_t getBlockSize(int32_t* size) override {
        if (size == nullptr) return gmpi::MP_FAIL;
        *size = block_size_;
        return gmpi::MP_OK;
    }
    int32_t resolveFilename(const char16_t* name, int32_t max_chars, char16_t* out) override {
        const audio_thread::HostService service;
        return owner_.resolveName(name, max_chars, out);
    }

private:
    V3DspCalls& owner_;
    float sample_rate_;
    int32_t block_size_;
};

}  // namespace vorlane::host
