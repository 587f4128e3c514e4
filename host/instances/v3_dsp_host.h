#pragma once
// What a version-3 DSP object sees of the host (the DSP host interface): pin values and
// streaming out, sleep, sample rate and block size, path names resolved.
#include "host/engine/audio_thread_watch.h"
#include "host/engine/engine.h"
#include "host/instances/instance_v3.h"
#include "hostbind/v3/mp_api.h"

namespace vorlane::host {

// The DSP object's view of the host. What it does for the object is the host's own work, not
// counted against the object by the audio-thread watch.
class InstanceV3::DspHost final : public gmpi::IMpPluginHost {
public:
    explicit DspHost(InstanceV3& owner) : owner_(owner) {}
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
        owner_.setPinFromDsp(time, pin, size, data);
        return gmpi::MP_OK;
    }
    int32_t setPinStreaming(int32_t time, int32_t pin, int32_t is_streaming) override {
        const audio_thread::HostService service;
        owner_.setStreamingFromDsp(time, pin, is_streaming != 0);
        return gmpi::MP_OK;
    }
    int32_t sleep() override {
        const audio_thread::HostService service;
        owner_.sleeping_ = true;
        return gmpi::MP_OK;
    }
    int32_t getSampleRate(float* rate) override {
        if (rate == nullptr) return gmpi::MP_FAIL;
        *rate = owner_.engine_.sampleRate();
        return gmpi::MP_OK;
    }
    int32_t getBlockSize(int32_t* size) override {
        if (size == nullptr) return gmpi::MP_FAIL;
        *size = owner_.engine_.blockSize();
        return gmpi::MP_OK;
    }
    int32_t resolveFilename(const char16_t* name, int32_t max_chars, char16_t* out) override {
        const audio_thread::HostService service;
        return owner_.resolve(name, max_chars, out);
    }

private:
    InstanceV3& owner_;
};

}  // namespace vorlane::host
