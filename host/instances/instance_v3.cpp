// The processing side of a version-3 instance: the DSP object made through the factory, its
// pins and timed events, and the calls it makes to the host.
#include "host/instances/instance_v3.h"

#include <algorithm>
#include <cstring>

#include "common/float_to_int.h"
#include "common/utf16_text.h"
#include "host/engine/audio_thread_watch.h"
#include "host/pins/pin_defaults.h"
#include "host/text/host_error.h"
#include "hostbind/v3/mp_codec.h"

namespace vorlane::host {

namespace {

// Returns the matching entry's own index field, not its place in the vector, and takes the first
// match if a name occurs twice. The answer -1 means that no pin follows by that name, and the
// users of both maps test for it.
int indexByName(const std::vector<PinInfo>& pins, const std::string& name) {
    for (const PinInfo& pin : pins)
        if (pin.name == name) return pin.index;
    return -1;
}

}  // namespace

// The base class reads library->info() before library is moved into library_. Bases are
// initialised ahead of members, so the pointer is still set at that moment.
InstanceV3::InstanceV3(EngineServices& engine, std::string name, std::shared_ptr<PluginLibrary> library)
    : Instance(engine, std::move(name), library->info()), library_(std::move(library)) {
    // Every DSP pin gets one entry in dsp_to_gui_, -1 included, so the map can be indexed by pin
    // number without a search. The loop over the GUI pins below does the same for gui_to_dsp_.
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        pins_[i].value = defaultValue(info_.pins[i]);
        setInitialValue(static_cast<int>(i), pins_[i].value);
        dsp_to_gui_.push_back(indexByName(info_.gui_pins, info_.pins[i].name));
    }
    for (const PinInfo& pin : info_.gui_pins) {
        gui_values_.push_back(defaultValue(pin));
        gui_to_dsp_.push_back(indexByName(info_.pins, pin.name));
    }
    events_.reserve(64);
}

// The body runs before the members are destroyed, so the module's objects are released while
// library_ and the host objects they point to still exist.
InstanceV3::~InstanceV3() { stop(); }

void InstanceV3::reserveEvents(std::size_t count) {
    Instance::reserveEvents(count);
    events_.reserve(count);  // one per event due in a block
}

// Each pointer is cleared after its release, so a second call, such as the destructor's after an
// explicit stop, does nothing.
void InstanceV3::stop() {
    if (graphics_ != nullptr) graphics_->release();
    if (gui_ != nullptr) gui_->release();
    if (diagnostics_ != nullptr) diagnostics_->release();
    if (plugin_ != nullptr) plugin_->release();
    diagnostics_ = nullptr;
    graphics_ = nullptr;
    gui_ = nullptr;
    plugin_ = nullptr;
}

// Values cross the boundary in the kit's codec; text is UTF-8 inside the host.
std::vector<uint8_t> InstanceV3::rawOf(const PinInfo& pin, const PinValue& value) const {
    std::vector<uint8_t> raw;
    switch (pin.kind) {
        case PinKind::kText: gmpi::codec::encodeText(utf8ToUtf16(value.text), raw); break;
        case PinKind::kInteger:
        case PinKind::kEnum:
        case PinKind::kFloat: gmpi::codec::encodeInt(vorlane::truncateTo<int32_t>(value.number), raw); break;
        case PinKind::kBlob:
        case PinKind::kMidi: raw = value.bytes.toVector(); break;
        // Audio travels as samples in the buffers handed over by setBuffer, so it has no bytes
        // here.
        case PinKind::kAudio: break;
    }
    return raw;
}

PinValue InstanceV3::valueOf(const PinInfo& pin, int32_t size, const void* data) const {
    PinValue value;
    // A negative size, or a positive size with no data, gives a default value and is never read.
    // Size 0 with a null pointer passes on as an empty value.
    if (size < 0 || (size > 0 && data == nullptr)) return value;
    switch (pin.kind) {
        case PinKind::kText: value.text = utf16ToUtf8(gmpi::codec::decodeText(size, data)); break;
        case PinKind::kInteger: value.number = gmpi::codec::decodeInt(size, data); break;
        default:
            value.bytes.assign(std::span(static_cast<const uint8_t*>(data), static_cast<std::size_t>(size)));
            break;
    }
    return value;
}

void InstanceV3::start() {
    void* made = nullptr;
    const std::u16string id = utf8ToUtf16(info_.id);
    // The host object is made first because the module receives it while it is being created and
    // may call it at once.
    dsp_host_ = std::make_unique<V3DspHost>(static_cast<V3DspCalls&>(*this), engine_.sampleRate(), engine_.blockSize());
    const int32_t answer = library_->factory()->createModuleObject(
        id.c_str(), gmpi::MP_SUB_TYPE_AUDIO, static_cast<gmpi::IMpPluginHost*>(dsp_host_.get()), &made);
    if (answer != gmpi::MP_OK || made == nullptr)
        throw HostError("module \"" + info_.name + "\" (instance \"" + name_ + "\") could not be made (code " +
                        std::to_string(answer) + ")");
    auto* unknown = static_cast<gmpi::IMpUnknown*>(made);
    void* plugin = nullptr;
    if (unknown->queryInterface(gmpi::MP_IID_PLUGIN, &plugin) != gmpi::MP_OK || plugin == nullptr) {
        unknown->release();
        throw HostError("module \"" + info_.name + "\" made no DSP object");
    }
    // The queryInterface answer holds a reference of its own, which stop() releases. This drops
    // the one that came with creation, as the failure path above does before it throws.
    unknown->release();
    plugin_ = static_cast<gmpi::IMpPlugin*>(plugin);
    // Audio pins are given their buffers before open() and before the first process call, which
    // may already use them.
    for (std::size_t i = 0; i < pins_.size(); ++i)
        if (pins_[i].info->kind == PinKind::kAudio) plugin_->setBuffer(static_cast<int32_t>(i), pins_[i].buffer);
    // This interface is optional. Without it diagnostics_ stays null and checkDiagnostics() has
    // nothing to report.
    void* diagnostics = nullptr;
    if (plugin_->queryInterface(gmpi::MP_IID_KIT_DIAGNOSTICS, &diagnostics) == gmpi::MP_OK)
        diagnostics_ = static_cast<gmpi::IMpKitDiagnostics*>(diagnostics);
    if (plugin_->open() != gmpi::MP_OK) {
        // checkDiagnostics() has already failed the instance with the module's own text if there
        // was one. It returns true when there was none, and only then is the general text used.
        if (checkDiagnostics()) fail("open failed");
        return;
    }
    deliverFirstValues();
    // The GUI comes last because makeGui() copies the DSP pins' values, which deliverFirstValues()
    // has just settled.
    if (info_.has_panel) makeGui();
}

// True means only that no complaint was found, which includes a module without the diagnostics
// interface. It does not prove that the preceding call succeeded.
bool InstanceV3::checkDiagnostics() {
    if (diagnostics_ == nullptr) return true;
    const char* why = diagnostics_->lastError();
    if (why == nullptr || *why == '\0') return true;
    fail(why);
    return false;
}

void InstanceV3::addEvent(int32_t offset, int32_t type, int32_t pin, std::span<const uint8_t> bytes) {
    gmpi::MpEvent event{};
    event.timeDelta = offset;
    event.eventType = type;
    event.parm1 = pin;
    event.parm2 = static_cast<int32_t>(bytes.size());
    // Up to 4 bytes travel inside the event in parm3, and parm2 holds the size either way. A
    // 3-byte value is copied into parm3, while a 10-byte text goes to a payload slot that
    // extraData points at.
    if (bytes.size() <= 4) {
        if (!bytes.empty()) std::memcpy(&event.parm3, bytes.data(), bytes.size());
    } else {
        // Slots are reused from block to block by resetting payload_count_, so their storage is
        // kept. Growing the outer vector moves the inner ones without moving their bytes, so
        // extraData pointers set earlier in the block stay valid.
        if (payloads_.size() <= payload_count_) payloads_.emplace_back();
        payloads_[payload_count_].assign(bytes.begin(), bytes.end());
        event.extraData = reinterpret_cast<const char*>(payloads_[payload_count_].data());
        ++payload_count_;
    }
    events_.push_back(event);
}

void InstanceV3::addMidiEvent(int32_t offset, int32_t pin, const ByteList& bytes) {
    // A 3-byte note message takes the short way through addEvent(), while a 6-byte message is sent
    // by pointer below. due_ must therefore not be refilled until process() has returned.
    if (bytes.size() <= 4) {
        addEvent(offset, gmpi::EVENT_MIDI, pin, bytes.span());
        return;
    }
    gmpi::MpEvent event{};
    event.timeDelta = offset;
    event.eventType = gmpi::EVENT_MIDI;
    event.parm1 = pin;
    event.parm2 = static_cast<int32_t>(bytes.size());
    event.extraData = reinterpret_cast<const char*>(bytes.data());
    events_.push_back(event);
}

// Runs after the last event is added: the links are addresses of elements in events_, and a later
// push_back could move them all.
void InstanceV3::linkEvents() {
    for (std::size_t i = 0; i + 1 < events_.size(); ++i) events_[i].next = &events_[i + 1];
    if (!events_.empty()) events_.back().next = nullptr;
}

// Turns one host event into module events, keeping the pin state the host shows.
void InstanceV3::queueApplied(const PinEvent& event, int offset) {
    PinState& state = pins_[static_cast<std::size_t>(event.pin)];
    if (state.info->direction != Direction::kIn) return;
    switch (state.info->kind) {
        case PinKind::kAudio: {
            // A connected audio input takes its samples from the connection, so a constant is
            // applied only to an unconnected one.
            if (event.carries_value && !state.connected) applyConstant(state, event.value.number, offset);
            const bool streaming = event.status == 2;
            // The stored status has two values, 2 for streaming and 0 for anything else, so an
            // event with status 1 is kept as 0 and sent as a streaming stop.
            state.status = event.status == 2 ? 2 : 0;
            addEvent(offset, streaming ? gmpi::EVENT_PIN_STREAMING_START : gmpi::EVENT_PIN_STREAMING_STOP, event.pin,
                     {});
            return;
        }
        case PinKind::kMidi: addMidiEvent(offset, event.pin, event.value.bytes); return;
        default:
            state.value = event.value;
            state.status = 0;
            addEvent(offset, gmpi::EVENT_PIN_SET, event.pin, rawOf(*state.info, event.value));
            // A value that came from the GUI is not queued back to it, which would set and notify
            // the pin that just sent it.
            if (!event.from_gui) mirrorToGui(event.pin, event.value);
            return;
    }
}

// Before the first process call: graph start, then every input's first value, then one
// pinsUpdated (a process call of no samples).
void InstanceV3::deliverFirstValues() {
    // The limit lies one past the present clock, so events stamped with the present clock are
    // already due, just as runBlock() passes clock + count.
    takeDueEvents(engine_.clock() + 1, due_);
    // This pass only updates pin state. If due_ holds several values for one input, the last one
    // wins and the module gets a single set event for it. MIDI is left for the loop further down.
    for (const PinEvent& event : due_) {
        PinState& state = pins_[static_cast<std::size_t>(event.pin)];
        if (state.info->kind == PinKind::kAudio) {
            if (event.carries_value && !state.connected) applyConstant(state, event.value.number, 0);
            state.status = event.status == 2 ? 2 : 0;
        } else if (state.info->kind != PinKind::kMidi && event.carries_value) {
            state.value = event.value;
        }
    }
    events_.clear();
    payload_count_ = 0;
    // Graph start belongs to no pin, hence -1, and it must be the first event in the list.
    addEvent(0, gmpi::EVENT_GRAPH_START, -1, {});
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        const PinState& state = pins_[i];
        if (state.info->direction != Direction::kIn) continue;
        const auto pin = static_cast<int32_t>(i);
        if (state.info->kind == PinKind::kAudio)
            addEvent(0, state.status == 2 ? gmpi::EVENT_PIN_STREAMING_START : gmpi::EVENT_PIN_STREAMING_STOP, pin, {});
        else if (state.info->kind != PinKind::kMidi)
            addEvent(0, gmpi::EVENT_PIN_SET, pin, rawOf(*state.info, state.value));
    }
    // MIDI messages are not a state that can be merged, so each one is delivered, after the first
    // values are in place.
    for (const PinEvent& event : due_)
        if (pins_[static_cast<std::size_t>(event.pin)].info->kind == PinKind::kMidi)
            addMidiEvent(0, event.pin, event.value.bytes);
    linkEvents();
    // Set before the call, because pinFromDsp() and streamingFromDsp() add the module's time to it
    // when the module answers from inside process().
    block_clock_ = engine_.clock();
    // The list needs no empty check here, since it holds at least the graph start event.
    plugin_->process(0, events_.data());
    checkDiagnostics();
}

void InstanceV3::runBlock(int64_t clock, int count) {
    block_clock_ = clock;
    refreshConstantInputs();
    // Due events are taken before the sleep test because any one of them wakes the module.
    takeDueEvents(clock + count, due_);
    if (failed_ || plugin_ == nullptr) return;
    // The module asked to sleep and nothing has arrived, so its process() is skipped and the
    // outputs are held.
    if (sleeping_ && due_.empty()) {
        holdOutputs();
        return;
    }
    // Cleared before process(), so that a sleep request made during this block still counts for
    // the next one.
    sleeping_ = false;
    events_.clear();
    payload_count_ = 0;
    // Clocks become offsets inside the block. With clock 1000 and count 64, an event at 990 gets
    // offset 0, one at 1010 gets 10, and nothing can exceed 63.
    for (const PinEvent& event : due_)
        queueApplied(event, static_cast<int>(std::clamp<int64_t>(event.clock - clock, 0, count - 1)));
    linkEvents();
    ++process_calls_;
    {
        // The inner scope ends the watch right after process(), so the host's own work around it
        // is not counted.
        const audio_thread::ProcessCall watched;
        plugin_->process(count, events_.empty() ? nullptr : events_.data());
    }
    noteWritten(count);
    checkDiagnostics();
}

void InstanceV3::pinFromDsp(int32_t time, int32_t pin, int32_t size, const void* data) {
    // The pin number comes from the module, so one outside the table is ignored.
    if (pin < 0 || static_cast<std::size_t>(pin) >= pins_.size()) return;
    PinState& state = pins_[static_cast<std::size_t>(pin)];
    if (state.info->direction != Direction::kOut || state.info->kind == PinKind::kAudio) return;
    PinEvent event;
    // The module's time counts from the start of the block: with block_clock_ 1000, time 5 gives
    // 1005. A negative time is taken as 0.
    event.clock = block_clock_ + std::max(time, 0);
    event.status = 1;
    event.value = valueOf(*state.info, size, data);
    state.value = event.value;  // MIDI: the last message sent
    mirrorToGui(pin, event.value);
    engine_.route(*this, pin, event);
}

void InstanceV3::streamingFromDsp(int32_t time, int32_t pin, bool streaming) {
    if (pin < 0 || static_cast<std::size_t>(pin) >= pins_.size()) return;
    PinState& state = pins_[static_cast<std::size_t>(pin)];
    if (state.info->direction != Direction::kOut || state.info->kind != PinKind::kAudio) return;
    PinEvent event;
    event.clock = block_clock_ + std::max(time, 0);
    // The event says 2 or 1, while the stored status says 2 or 0. No value goes along, so the
    // receiver leaves its constant alone.
    event.status = streaming ? 2 : 1;
    event.carries_value = false;
    state.status = streaming ? 2 : 0;
    engine_.route(*this, pin, event);
}

int32_t InstanceV3::resolveName(const char16_t* name, int32_t max_chars, char16_t* out) {
    if (out == nullptr || max_chars <= 0) return gmpi::MP_FAIL;
    const std::u16string full =
        utf8ToUtf16(engine_.resolveForModule(name_, name != nullptr ? utf16ToUtf8(name) : std::string()));
    // The terminator needs room too: a path of 10 units fits only if max_chars is at least 11. A
    // longer one is not cut short, since that would name another file; the caller gets an empty
    // text and a failure code.
    if (full.size() + 1 > static_cast<std::size_t>(max_chars)) {
        out[0] = u'\0';
        return gmpi::MP_FAIL;
    }
    std::copy(full.begin(), full.end(), out);
    out[full.size()] = u'\0';
    return gmpi::MP_OK;
}

}  // namespace vorlane::host
