#include "hostbind/v3/mp_base.h"

#include <algorithm>

namespace gmpi {

MpBase::MpBase(IMpUnknown* host) {
    void* answer = nullptr;
    if (host != nullptr && host->queryInterface(MP_IID_PLUGIN_HOST, &answer) == MP_OK)
        host_ = static_cast<IMpPluginHost*>(answer);
}

MpBase::~MpBase() {
    if (host_ != nullptr) host_->release();
}

int32_t MpBase::openPlugin() { return MP_OK; }

void MpBase::receiveMidi(int, const unsigned char*, int) {}

void MpBase::graphStarted() {
    for (const Bound& bound : boundPins())
        if (bound.pin->direction() == MP_OUT) bound.pin->transmit(0);
}

int32_t MpBase::queryInterface(const MpGuid& iid, void** object) {
    if (object == nullptr) return MP_FAIL;
    *object = nullptr;
    // Each cast picks the base whose address the caller will use; with several bases these
    // addresses can differ, so a plain this would not do.
    if (iid == MP_IID_UNKNOWN || iid == MP_IID_PLUGIN) {
        *object = static_cast<IMpPlugin*>(this);
    } else if (iid == MP_IID_KIT_DIAGNOSTICS) {
        *object = static_cast<IMpKitDiagnostics*>(this);
    } else {
        return MP_NOSUPPORT;
    }
    addRef();
    return MP_OK;
}

int32_t MpBase::open() {
    if (opened_) {
        refuse("open: the object is open already");
        return MP_FAIL;
    }
    opened_ = true;
    try {
        return openPlugin();
    } catch (...) {
        refuse("open: the module threw");
        return MP_FAIL;
    }
}

int32_t MpBase::setBuffer(int32_t pin, float* buffer) {
    const Bound* bound = boundAt(pin, "setBuffer: no such pin");
    if (bound == nullptr) return MP_FAIL;
    if (auto* in = dynamic_cast<AudioInPin*>(bound->pin)) {
        in->setBuffer(buffer);
        return MP_OK;
    }
    if (auto* out = dynamic_cast<AudioOutPin*>(bound->pin)) {
        out->setBuffer(buffer);
        return MP_OK;
    }
    refuse("setBuffer: the pin is not an audio pin");
    return MP_FAIL;
}

void MpBase::applyEvent(const MpEvent& event, bool& values_came) {
    const Bound* bound = boundAt(event.parm1);
    MpPinBase* pin = bound != nullptr ? bound->pin : nullptr;
    switch (event.eventType) {
        case EVENT_GRAPH_START: graphStarted(); break;
        case EVENT_PIN_SET:
            if (pin == nullptr || pin->direction() != MP_IN) break;
            pin->setRaw(event.parm2, event.data());
            pin->setUpdated(true);
            values_came = true;
            break;
        case EVENT_PIN_STREAMING_START:
        case EVENT_PIN_STREAMING_STOP:
            if (auto* audio = dynamic_cast<AudioInPin*>(pin)) {
                audio->setStreamingFromHost(event.eventType == EVENT_PIN_STREAMING_START);
                audio->setUpdated(true);
                values_came = true;
            }
            break;
        case EVENT_MIDI:
            if (pin != nullptr && pin->kind() == MP_PIN_MIDI)
                receiveMidi(event.parm1, static_cast<const unsigned char*>(event.data()), event.parm2);
            break;
        default: break;
    }
}

void MpBase::runRoutine(int from, int to) {
    // Two events at the same time, or one at sample 0, leave an empty span; the routine is not
    // called for it.
    if (from >= to || routine_ == nullptr) return;
    block_position_ = from;
    (this->*routine_)(from, to - from);
}

bool MpBase::anyInputStreams() const {
    return std::any_of(boundPins().begin(), boundPins().end(), [](const Bound& bound) {
        const auto* audio = dynamic_cast<const AudioInPin*>(bound.pin);
        return audio != nullptr && audio->isStreaming();
    });
}

void MpBase::process(int32_t count, const MpEvent* events) {
    if (!opened_ || count < 0) {
        refuse(!opened_ ? "process: the object is not open" : "process: negative sample count");
        return;
    }
    try {
        int position = 0;
        while (events != nullptr) {
            const int at = std::clamp(events->timeDelta, position, std::max(count, position));
            runRoutine(position, at);
            position = at;
            block_position_ = at;
            bool values_came = false;
            while (events != nullptr && events->timeDelta <= at) {
                applyEvent(*events, values_came);
                events = events->next;
            }
            if (values_came) {
                pinsUpdated();
                for (const Bound& bound : boundPins()) bound.pin->setUpdated(false);
            }
        }
        runRoutine(position, count);
        if (sleep_allowed_ && !anyInputStreams()) hostSleep();
    } catch (...) {
        // Nothing crosses the boundary; the object stops producing and asks to sleep.
        refuse("process: the module threw");
        routine_ = nullptr;
        hostSleep();
    }
}

int32_t MpBase::receiveMessageFromGui(int32_t, int32_t, const void*) { return MP_OK; }

void MpBase::hostSleep() {
    if (host_ != nullptr) host_->sleep();
}

float MpBase::hostSampleRate() {
    // The default is loaded first, so it is what the caller gets without a host.
    float rate = 44100.0f;
    if (host_ != nullptr) host_->getSampleRate(&rate);
    return rate;
}

std::u16string MpBase::hostResolvePath(const std::u16string& name) {
    char16_t full[260] = {};
    if (host_ == nullptr || host_->resolveFilename(name.c_str(), 260, full) != MP_OK) return {};
    return full;
}

void MpBase::hostSetPin(int32_t time, int32_t pin, int32_t size, const void* data) {
    if (host_ != nullptr) host_->setPin(time < 0 ? block_position_ : time, pin, size, data);
}

void MpBase::sendRaw(const MpPinBase& pin, int32_t block_position, int32_t size, const void* data) {
    hostSetPin(block_position, pin.getIndex(), size, data);
}

void MpBase::sendStreaming(const MpPinBase& pin, int32_t block_position, bool streaming) {
    if (host_ != nullptr)
        host_->setPinStreaming(block_position < 0 ? block_position_ : block_position, pin.getIndex(),
                               streaming ? 1 : 0);
}

}  // namespace gmpi
