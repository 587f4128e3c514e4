/*
 * Runs one module that is driven through a table of C calls and shares variables with the host:
 * values are written straight into the module's memory, and a status call tells it which pin
 * changed. A block is cut at each event, so a change takes effect at its sample, and the module
 * processes the stretches in between. The module calls back through a static function whose handle
 * is the instance; output changes are routed from there to other instances. Messages for the panel
 * are logged and handed over later by servicePanel. Variables have to be bound before the module
 * opens.
 */
#include "host/instances/instance_v2.h"

#include <algorithm>

#include "common/float_to_int.h"
#include "host/engine/audio_thread_watch.h"
#include "host/instances/panel_font.h"
#include "host/pins/pin_defaults.h"
#include "host/text/host_error.h"

namespace vorlane::host {

InstanceV2::InstanceV2(EngineServices& engine, std::string name, std::shared_ptr<PluginLibrary> library)
    : Instance(engine, std::move(name), library->info()), library_(std::move(library)) {
    variables_.assign(pins_.size(), nullptr);
    // Sized once and left at that size, because writeVariable hands the module pointers into these
    // strings; a resize could move them.
    texts_.resize(pins_.size());
    for (std::size_t i = 0; i < pins_.size(); ++i) pins_[i].value = defaultValue(info_.pins[i]);
    for (std::size_t i = 0; i < pins_.size(); ++i) setInitialValue(static_cast<int>(i), pins_[i].value);
}

InstanceV2::~InstanceV2() { stop(); }

// A refused call fails the instance with the kit's reason ("call: what was wrong").
bool InstanceV2::check(int32_t answer, const char* call) {
    // Any answer but kCallFailed counts as success. If the module gives no reason, or an empty
    // one, the message is built from the call's name, as in "open failed".
    if (answer != kCallFailed) return true;
    const bool says =
        calls_->struct_size >= static_cast<int32_t>(sizeof(SEModuleCalls2)) && calls_->last_error != nullptr;
    const char* why = says ? calls_->last_error(calls_) : nullptr;
    fail(why != nullptr && *why != '\0' ? std::string(why) : std::string(call) + " failed");
    return false;
}

void InstanceV2::start() {
    auto* made = static_cast<SEModuleCalls2*>(library_->makeModule()(0, kMakeProcessing, &hostCallback, this));
    // The size check guarantees that the table is long enough for the members called later.
    if (made == nullptr || made->struct_size < static_cast<int32_t>(sizeof(SEModuleCalls2)))
        throw HostError("module \"" + info_.name + "\" (instance \"" + name_ + "\") could not be made");
    calls_ = made;
    if (!check(calls_->set_sample_rate(calls_, engine_.sampleRate()), "setSampleRate")) return;
    if (!check(calls_->set_block_size(calls_, engine_.blockSize()), "setBlockSize")) return;
    // Binding comes before open, so the module finds its buffers and input values in place when it
    // opens.
    bindPins();
    // Set before open because a pin change sent during it is stamped no earlier than this clock.
    current_clock_ = engine_.clock();
    if (!check(calls_->open(calls_), "open")) return;
    if (info_.has_panel) {
        auto* panel = static_cast<SEPanelCalls2*>(library_->makeModule()(0, kMakePanel, &panelCallback, this));
        if (panel != nullptr && panel->struct_size >= static_cast<int32_t>(sizeof(SEPanelCalls2))) panel_ = panel;
    }
    deliverFirstValues();
}

// The panel goes first, then the module is closed before it is destroyed. Nulling the pointers
// makes a second call, such as the one from the destructor, do nothing.
void InstanceV2::stop() {
    if (panel_ != nullptr) {
        panel_->destroy(panel_);
        panel_ = nullptr;
    }
    if (calls_ != nullptr) {
        calls_->close(calls_);
        calls_->destroy(calls_);
        calls_ = nullptr;
    }
}

void InstanceV2::bindPins() {
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        PinDescription description{};
        // A pin the module does not describe keeps a null variable. writeVariable and readVariable
        // then work with the host's stored value alone.
        if (calls_->get_pin_properties(calls_, static_cast<int32_t>(i), &description) != 1) continue;
        variables_[i] = description.variable_address;
        if (variables_[i] == nullptr) continue;
        const PinState& state = pins_[i];
        // An audio variable is a pointer that receives the buffer's address, for inputs and
        // outputs alike. Other inputs get their present value, and other outputs are left as the
        // module set them.
        if (state.info->kind == PinKind::kAudio)
            *static_cast<float**>(variables_[i]) = state.buffer;
        else if (state.info->direction == Direction::kIn)
            writeVariable(static_cast<int>(i), state.value);
    }
}

void InstanceV2::writeVariable(int pin, const PinValue& value) {
    const auto index = static_cast<std::size_t>(pin);
    // The host's record is updated even when the pin has no variable to write to.
    pins_[index].value = value;
    void* variable = variables_[index];
    if (variable == nullptr) return;
    switch (pins_[index].info->kind) {
        case PinKind::kEnum: *static_cast<short*>(variable) = vorlane::truncateTo<short>(value.number); break;
        case PinKind::kFloat: *static_cast<float*>(variable) = static_cast<float>(value.number); break;
        case PinKind::kText:
            // The module gets a pointer to the host's copy, not to the caller's text. Assigning
            // may move the characters, so the pointer is written anew each time and the old one
            // must not be used again.
            texts_[index] = value.text;
            *static_cast<char**>(variable) = texts_[index].data();
            break;
        default: break;
    }
}

PinValue InstanceV2::readVariable(int pin) const {
    const auto index = static_cast<std::size_t>(pin);
    // Starts from the stored value, which stands for pins without a variable and for kinds not
    // handled below.
    PinValue value = pins_[index].value;
    const void* variable = variables_[index];
    if (variable == nullptr) return value;
    switch (pins_[index].info->kind) {
        case PinKind::kEnum: value.number = *static_cast<const short*>(variable); break;
        case PinKind::kFloat: value.number = static_cast<double>(*static_cast<const float*>(variable)); break;
        case PinKind::kText: {
            const char* text = *static_cast<char* const*>(variable);
            // A null text pointer reads as an empty text, since building a string from null is not
            // allowed.
            value.text = text != nullptr ? text : "";
            break;
        }
        default: break;
    }
    return value;
}

// Every input gets one status change before the first process call: the first value (one
// change) or, when its source already streams, streaming. Events the sources sent while
// opening are folded into it.
void InstanceV2::deliverFirstValues() {
    // The limit is one past the present clock, so events stamped with exactly this clock are
    // folded in as well.
    takeDueEvents(engine_.clock() + 1, due_);
    for (const PinEvent& event : due_) {
        PinState& state = pins_[static_cast<std::size_t>(event.pin)];
        if (event.carries_value) {
            if (state.info->kind == PinKind::kAudio) {
                if (!state.connected) applyConstant(state, event.value.number, 0);
            } else {
                writeVariable(event.pin, event.value);
            }
        }
        state.status = event.status;
    }
    for (std::size_t i = 0; i < pins_.size() && !failed_; ++i) {
        PinState& state = pins_[i];
        // Inputs without a variable get no first notification.
        if (state.info->direction != Direction::kIn || !state.info->has_variable) continue;
        // Any status other than streaming is turned into a single change, so notify reports the
        // first value even if no event came.
        if (state.status != ST_RUN) state.status = ST_ONE_OFF;
        notify(static_cast<int>(i));
    }
}

void InstanceV2::runBlock(int64_t clock, int count) {
    block_clock_ = clock;
    refreshConstantInputs();
    // The queue is looked at before anything is taken from it; an empty one means the block runs
    // in one piece.
    if (queue_.empty()) {  // the common case: no event in this block
        processRange(0, count);
        return;
    }
    takeDueEvents(clock + count, due_);
    int position = 0;
    for (const PinEvent& event : due_) {
        // The lower bound is the current position, so a late event is applied now and the block
        // never runs backwards. With clock 1000, count 64 and events at 1020, 1020 and 1050, the
        // pieces are 0 to 20, 20 to 50 and 50 to 64, and both events at 1020 are applied before
        // sample 20 is processed.
        const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
        if (at > position) {
            processRange(position, at);
            position = at;
        }
        // Moved on before the event is applied, so that anything the module sends in response
        // carries the event's own clock.
        current_clock_ = clock + at;
        applyEvent(event, at);
    }
    // The position never passes count - 1, so at least one sample is left to process after the
    // last event.
    processRange(position, count);
}

void InstanceV2::processRange(int from, int to) {
    if (from >= to || failed_) return;
    // While asleep the module is not called and holdOutputs takes its place. An event wakes it
    // through notify, so the next piece of the same block is processed again.
    if (sleeping_) {
        holdOutputs();
        return;
    }
    current_clock_ = block_clock_ + from;
    ++process_calls_;
    int32_t answer = kCallOk;
    {
        // The braces end this object's life right after the module's call, so the host's own work
        // below is outside it.
        const audio_thread::ProcessCall watched;
        answer = calls_->process(calls_, from, to - from);
    }
    noteWritten(to);
    check(answer, "process");
}

void InstanceV2::applyEvent(const PinEvent& event, int offset) {
    PinState& state = pins_[static_cast<std::size_t>(event.pin)];
    if (state.info->direction != Direction::kIn) return;
    if (state.info->kind == PinKind::kAudio) {
        if (event.carries_value && !state.connected) applyConstant(state, event.value.number, offset);
        const int old = state.status;
        state.status = event.status;
        // A stream that is reported as streaming again causes no call. With an old status of
        // ST_RUN, another ST_RUN is silent, while ST_ONE_OFF is passed on every time.
        if (event.status == ST_ONE_OFF || event.status != old) notify(event.pin);
        return;
    }
    if (event.carries_value) writeVariable(event.pin, event.value);
    state.status = event.status;
    notify(event.pin);
}

void InstanceV2::notify(int pin) {
    if (failed_) return;
    // Cleared before the call, so a module that asks for sleep from inside it stays asleep.
    sleeping_ = false;
    check(calls_->pin_status_change(calls_, pin), "onPinStatusChange");
    PinState& state = pins_[static_cast<std::size_t>(pin)];
    // A single change lasts for one notification: the module reads ST_ONE_OFF during the call and
    // ST_STATIC afterwards.
    if (state.status == ST_ONE_OFF) state.status = ST_STATIC;
}

void InstanceV2::transmitPinStatus(int pin, int status, int64_t clock) {
    if (pin < 0 || static_cast<std::size_t>(pin) >= pins_.size()) return;
    PinState& state = pins_[static_cast<std::size_t>(pin)];
    if (state.info->direction != Direction::kOut) return;
    PinEvent event;
    event.clock = std::max(clock, current_clock_);  // never into the past of the receivers
    event.status = std::clamp(status, 0, 2);
    event.carries_value = state.info->kind != PinKind::kAudio;
    if (event.carries_value) {
        // The value is taken from the module's variable at this moment, so what it writes there
        // later does not alter the event. Audio carries no value because its samples are in the
        // buffer.
        state.value = readVariable(pin);
        event.value = state.value;
    }
    state.status = event.status;
    engine_.route(*this, pin, event);
}

float InstanceV2::pinValueNow(int pin) const {
    if (pin < 0 || static_cast<std::size_t>(pin) >= pins_.size()) return 0.0f;
    const PinState& state = pins_[static_cast<std::size_t>(pin)];
    switch (state.info->kind) {
        case PinKind::kAudio: {
            // The sample index is the distance from the block's start: clock 1030 in a block begun
            // at 1000 reads sample 30. The clamp keeps it inside the buffer.
            const int64_t at = std::clamp<int64_t>(current_clock_ - block_clock_, 0, blockSize() - 1);
            return state.buffer[at];
        }
        case PinKind::kEnum:
        case PinKind::kFloat: return static_cast<float>(readVariable(pin).number);
        default: return 0.0f;
    }
}

// Answers 1 when the table was newly made, and 0 when it existed already or could not be given. A
// valid request gets its pointer written in each case, null on failure; a malformed one is refused
// before anything is written.
int InstanceV2::allocateSharedTable(const SESharedTableRequest* request) {
    if (request == nullptr || request->struct_size < static_cast<int32_t>(sizeof(SESharedTableRequest)) ||
        request->address_variable == nullptr || request->name == nullptr || request->float_count < 0)
        return 0;
    const SharedTables::Result result =
        engine_.sharedTables().allocate(request->name, static_cast<std::size_t>(request->float_count));
    *request->address_variable = result.data;
    if (result.data == nullptr)
        engine_.warn("instance \"" + name_ + "\": shared table \"" + std::string(request->name) +
                     "\" exists with fewer than " + std::to_string(request->float_count) + " floats");
    return result.is_new ? 1 : 0;
}

intptr_t InstanceV2::hostCallback(void* handle, int32_t code, int32_t index, intptr_t value, void* ptr, float) {
    const audio_thread::HostService service;
    // The handle is the instance pointer given to makeModule in start. No case below uses calls_,
    // which is not yet set while makeModule runs.
    auto* self = static_cast<InstanceV2*>(handle);
    if (self == nullptr) return 0;
    switch (code) {
        case SE_TRANSMIT_PIN_STATUS:
            // The clock is optional: ptr refers to one, or is null to mean the present sample.
            self->transmitPinStatus(index, static_cast<int>(value),
                                    ptr != nullptr ? *static_cast<const int64_t*>(ptr) : self->current_clock_);
            return 0;
        case SE_SAMPLE_CLOCK: return static_cast<intptr_t>(self->current_clock_);
        case SE_PIN_VALUE_NOW:
            if (ptr == nullptr || index < 0 || static_cast<std::size_t>(index) >= self->pins_.size()) return 0;
            *static_cast<float*>(ptr) = self->pinValueNow(index);
            return 1;
        case SE_REQUEST_SLEEP: self->sleeping_ = true; return 0;
        case SE_SEND_TO_PANEL: {
            // Here index is the number of bytes and value is the tag. An empty message may come
            // with a null pointer.
            if (index < 0 || (index > 0 && ptr == nullptr)) return 0;
            PanelMessage message;
            message.clock = self->current_clock_;
            message.tag = static_cast<int32_t>(value);
            const auto* bytes = static_cast<const uint8_t*>(ptr);
            // The bytes are copied because delivery happens later, in servicePanel, when the
            // module may have reused its buffer.
            message.bytes.assign(bytes, bytes + index);
            self->panel_log_.push_back(std::move(message));
            return 0;
        }
        case SE_ALLOCATE_SHARED_TABLE: return self->allocateSharedTable(static_cast<const SESharedTableRequest*>(ptr));
        case SE_PIN_STATUS:
            // An unknown pin answers -1, as 0 is itself a valid status.
            if (index < 0 || static_cast<std::size_t>(index) >= self->pins_.size()) return -1;
            return self->pins_[static_cast<std::size_t>(index)].status;
        default: return 0;
    }
}

intptr_t InstanceV2::panelCallback(void* handle, int32_t code, int32_t, intptr_t, void* ptr, float) {
    auto* self = static_cast<InstanceV2*>(handle);
    if (self == nullptr) return 0;
    switch (code) {
        case SE_PANEL_REPAINT: ++self->repaint_requests_; return 0;
        case SE_PANEL_FONT_INFO: {
            auto* request = static_cast<SEFontRequest*>(ptr);
            if (request == nullptr || request->struct_size < static_cast<int32_t>(sizeof(SEFontRequest)) ||
                request->info == nullptr)
                return 0;
            // The result is the font handle, while the details go into the caller's structure. A
            // malformed request gets 0.
            return reinterpret_cast<intptr_t>(fillTtyFontInfo(*request->info));
        }
        // Codes not handled here are recorded and answered with 0.
        default: self->panel_service_log_.push_back(code); return 0;
    }
}

void InstanceV2::servicePanel() {
    if (panel_ == nullptr) {
        // With no panel the messages count as delivered but stay in the log.
        delivered_to_panel_ = panel_log_.size();
        return;
    }
    while (delivered_to_panel_ < panel_log_.size()) {
        // The position moves on before the call, so a message that makes the panel fail is not
        // sent again.
        const PanelMessage& message = panel_log_[delivered_to_panel_++];
        if (panel_->receive_from_dsp(panel_, message.tag, static_cast<int32_t>(message.bytes.size()),
                                     message.bytes.data()) == kCallFailed) {
            engine_.warn("panel of instance \"" + name_ + "\" failed in receiveFromDsp");
            // A failing panel is removed while the DSP side keeps running; from then on paintPanel
            // returns false.
            panel_->destroy(panel_);
            panel_ = nullptr;
            return;
        }
    }
}

bool InstanceV2::paintPanel(void* device_context, int width, int height) {
    if (panel_ == nullptr) return false;
    SEWndInfo info{width, height, reinterpret_cast<intptr_t>(this)};
    // Any answer other than kCallFailed counts as painted.
    return panel_->paint(panel_, device_context, &info) != kCallFailed;
}

}  // namespace vorlane::host
