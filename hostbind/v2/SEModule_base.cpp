// Version-2 module kit: the calls record, its exception barrier and the host services.
#include "hostbind/v2/SEModule_base.h"

#include <cstring>

namespace {

// Bridges the host's C-style calls record to a module's virtual methods. The constructor fills the
// record with static trampolines. Each one recovers the module from the record's object field, and
// most check the arguments or the open state before running the virtual method behind a catch-all.
// Failures come back as kCallFailed, with a text kept in last_error_ for lastErrorCall, except in
// destroyCall. Rate and block size can be set through the record only while the object is closed;
// pin changes and processing need it open. In the other direction, the service methods pack their
// arguments into callHost.
SEModule_base* objectOf(SEModuleCalls2* calls) { return static_cast<SEModule_base*>(calls->object); }

// Runs one module operation; nothing a module throws crosses back into the host.
template <class Body>
int32_t guarded(const char*& last_error, const char* thrown, Body body) noexcept {
    // The body's own return value passes through, so a body can answer 1 or 0 as well as kCallOk.
    try {
        return body();
    } catch (...) {
        last_error = thrown;
        return kCallFailed;
    }
}

// A refused call: the text names the call and what was wrong.
int32_t refuse(const char*& last_error, const char* why) {
    // Only the pointer is kept, so the text must outlive the module; the callers here pass string
    // literals.
    last_error = why;
    return kCallFailed;
}

}  // namespace

SEModule_base::SEModule_base(seaudioMasterCallback2 callback, void* host_handle)
    : callback_(callback), host_handle_(host_handle) {
    calls_.struct_size = sizeof(SEModuleCalls2);
    calls_.version = 2;
    // objectOf casts this pointer back to SEModule_base, so it must be stored as exactly that
    // type. It stays valid because the class cannot be copied.
    calls_.object = this;
    calls_.destroy = &destroyCall;
    calls_.get_pin_properties = &getPinPropertiesCall;
    calls_.set_sample_rate = &setSampleRateCall;
    calls_.set_block_size = &setBlockSizeCall;
    calls_.open = &openCall;
    calls_.close = &closeCall;
    calls_.pin_status_change = &pinStatusChangeCall;
    calls_.process = &processCall;
    calls_.last_error = &lastErrorCall;
}

SEModule_base::~SEModule_base() = default;
void SEModule_base::onPinStatusChange(int) {}
intptr_t SEModule_base::event(int32_t, intptr_t, void*) { return 0; }
intptr_t SEModule_base::dispatch(int32_t, int32_t, intptr_t, void*, float) { return 0; }
void SEModule_base::open() {}
void SEModule_base::close() {}
void SEModule_base::reserved() {}
void SEModule_base::setSampleRate(float rate) { sample_rate_ = rate; }
// processCall checks its range against block_size_ itself, not blockSize(), so an override has to
// call this one for the new size to count there.
void SEModule_base::setBlockSize(int size) { block_size_ = size; }
float SEModule_base::sampleRate() const { return sample_rate_; }
int SEModule_base::blockSize() const { return block_size_; }
void SEModule_base::writeNothing(int, int) {}

// Stands in as routine_ after oneMoreBlockThenSleep and forwards to the module's routine. With a
// block of 1024 split into calls of 512, the countdown goes 1024, 512, 0, and the second call asks
// to sleep.
void SEModule_base::runLastBlock(int start_offset, int sample_count) {
    (this->*last_block_routine_)(start_offset, sample_count);
    // Subtracted after the routine has run, so the sleep request follows the last samples written.
    // Later calls take the countdown below 0 and ask again.
    sleep_countdown_ -= sample_count;
    if (sleep_countdown_ <= 0) requestSleep();
}

intptr_t SEModule_base::callHost(int32_t code, int32_t index, intptr_t value, void* ptr, float opt) {
    // Without a callback every service answers 0, and output variables keep what they held.
    if (callback_ == nullptr) return 0;
    return callback_(host_handle_, code, index, value, ptr, opt);
}

void SEModule_base::transmitPinStatus(int pin, int status, int64_t clock) {
    // The clock travels by address to keep its 64 bits; it points at this call's parameter, so it
    // is valid only until the callback returns.
    callHost(SE_TRANSMIT_PIN_STATUS, pin, status, &clock);
}

int64_t SEModule_base::sampleClock() { return static_cast<int64_t>(callHost(SE_SAMPLE_CLOCK)); }

float SEModule_base::pinValueNow(int pin) {
    // Preset so that the result is 0 when there is no callback to write it.
    float value = 0.0f;
    callHost(SE_PIN_VALUE_NOW, pin, 0, &value);
    return value;
}

int SEModule_base::pinStatus(int pin) { return static_cast<int>(callHost(SE_PIN_STATUS, pin)); }

void SEModule_base::requestSleep() { callHost(SE_REQUEST_SLEEP); }

void SEModule_base::sendToPanel(int byte_count, int32_t tag, const void* data) {
    // The byte count goes in the index slot and the tag in the value slot. The cast is needed only
    // because callHost takes a non-const pointer.
    callHost(SE_SEND_TO_PANEL, byte_count, tag, const_cast<void*>(data));
}

int SEModule_base::allocateSharedTable(float** address_variable, int float_count, const char* name, float sample_rate) {
    // The request lives on the stack, so its address holds only for the duration of the call.
    SESharedTableRequest request{sizeof(SESharedTableRequest), address_variable, float_count, name, sample_rate};
    return static_cast<int>(callHost(SE_ALLOCATE_SHARED_TABLE, 0, 0, &request));
}

// Host misuse checks live in the trampolines: a call out of order fails instead of running.

int32_t SEModule_base::destroyCall(SEModuleCalls2* calls) {
    // Does not go through guarded, which would write its error text into the object being deleted.
    // The calls record is a member of the module, so it is gone too once this returns.
    SEModule_base* module = objectOf(calls);
    try {
        delete module;
        return kCallOk;
    } catch (...) {
        return kCallFailed;
    }
}

int32_t SEModule_base::getPinPropertiesCall(SEModuleCalls2* calls, int32_t index, PinDescription* pin) {
    SEModule_base* module = objectOf(calls);
    if (pin == nullptr) return refuse(module->last_error_, "getPinProperties: no description record");
    if (index < 0) return refuse(module->last_error_, "getPinProperties: negative pin index");
    return guarded(module->last_error_, "getPinProperties: the module threw", [&] {
        // Cleared before the module fills it, so fields the module leaves alone read as zero
        // instead of the caller's old contents.
        std::memset(pin, 0, sizeof(PinDescription));
        return module->getPinProperties(index, pin) ? 1 : 0;
    });
}

int32_t SEModule_base::setSampleRateCall(SEModuleCalls2* calls, float rate) {
    SEModule_base* module = objectOf(calls);
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (!(rate > 0.0f)) return refuse(module->last_error_, "setSampleRate: the rate must be above 0");
    if (module->opened_) return refuse(module->last_error_, "setSampleRate: the object is open");
    return guarded(module->last_error_, "setSampleRate: the module threw", [&] {
        module->setSampleRate(rate);
        return kCallOk;
    });
}

int32_t SEModule_base::setBlockSizeCall(SEModuleCalls2* calls, int32_t size) {
    SEModule_base* module = objectOf(calls);
    if (size <= 0) return refuse(module->last_error_, "setBlockSize: the size must be above 0");
    if (module->opened_) return refuse(module->last_error_, "setBlockSize: the object is open");
    return guarded(module->last_error_, "setBlockSize: the module threw", [&] {
        module->setBlockSize(size);
        return kCallOk;
    });
}

int32_t SEModule_base::openCall(SEModuleCalls2* calls) {
    SEModule_base* module = objectOf(calls);
    if (module->opened_) return refuse(module->last_error_, "open: the object is open already");
    // Set before the module's open runs, so if that throws the object still counts as open:
    // closeCall is accepted and a second open is refused.
    module->opened_ = true;
    return guarded(module->last_error_, "open: the module threw", [&] {
        module->open();
        return kCallOk;
    });
}

int32_t SEModule_base::closeCall(SEModuleCalls2* calls) {
    SEModule_base* module = objectOf(calls);
    if (!module->opened_) return refuse(module->last_error_, "close: the object is not open");
    return guarded(module->last_error_, "close: the module threw", [&] {
        module->close();
        // Reached only when close returns normally; after a throw the object stays open and close
        // can be called again.
        module->opened_ = false;
        return kCallOk;
    });
}

int32_t SEModule_base::pinStatusChangeCall(SEModuleCalls2* calls, int32_t pin) {
    SEModule_base* module = objectOf(calls);
    if (!module->opened_) return refuse(module->last_error_, "onPinStatusChange: the object is not open");
    return guarded(module->last_error_, "onPinStatusChange: the module threw", [&] {
        module->onPinStatusChange(pin);
        return kCallOk;
    });
}

int32_t SEModule_base::processCall(SEModuleCalls2* calls, int32_t start_offset, int32_t count) {
    SEModule_base* module = objectOf(calls);
    if (!module->opened_) return refuse(module->last_error_, "process: the object is not open");
    // Subtracting count avoids the overflow that start_offset + count could hit. With a block of
    // 1024, offset 1000 and count 24 pass (1000 > 1000 is false), while count 25 is refused (1000
    // > 999). A count of 0 is allowed.
    if (start_offset < 0 || count < 0 || start_offset > module->block_size_ - count)
        return refuse(module->last_error_, "process: the samples asked for leave the block");
    try {
        module->runRoutine(start_offset, count);
    } catch (...) {
        return refuse(module->last_error_, "process: the module threw");
    }
    return kCallOk;
}

// Successful calls do not clear the text, so it describes the latest failure and means something
// only after a call has failed.
const char* SEModule_base::lastErrorCall(SEModuleCalls2* calls) { return objectOf(calls)->last_error_; }

// The member pointer is read once per call, so a routine that picks another one while running
// finishes first; the new one starts with the next call.
void SEModule_base::runRoutine(int start_offset, int sample_count) { (this->*routine_)(start_offset, sample_count); }

namespace se_kit {

int32_t fillProperties(int32_t index, ModuleProperties* properties, const char* name, const char* about,
                       bool has_panel) noexcept {
    // Only index 0 exists. A record smaller than ModuleProperties is refused because the writes
    // below would run past its end; a larger one is accepted.
    if (index != 0 || properties == nullptr || properties->struct_size < static_cast<int32_t>(sizeof(ModuleProperties)))
        return 0;
    properties->name = name;
    // The name doubles as the id, so changing a module's name changes its id as well.
    properties->id = name;
    properties->about = about;
    properties->panel_words[0] = has_panel ? kPanelWord1 : 0;
    properties->panel_words[1] = has_panel ? kPanelWord2 : 0;
    properties->flags = kModuleFlagsWord;
    return 1;
}

}  // namespace se_kit
