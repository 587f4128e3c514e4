/*
 * Runs one module made through a plug-in factory: it creates the DSP object, feeds it blocks with
 * a linked list of events, and carries values between DSP pins, GUI pins and the engine. Host
 * events become module events with sample offsets and reach the plug-in with the process call for
 * their block. Calls back from the plug-in arrive at two small host objects that forward to the
 * instance. DSP and GUI pins are paired by name, and changes for the GUI collect in a pending list
 * that servicePanel empties. The DSP side starts first, because the GUI takes its opening values
 * from it.
 */
#include "host/instance_v3.h"

#include <algorithm>
#include <cstring>

#include "common/float_to_int.h"
#include "host/engine.h"
#include "host/host_error.h"
#include "host/panel_font.h"
#include "host/pin_defaults.h"
#include "host/utf16.h"

namespace vorlane::host {

// The DSP object's view of the host.
class InstanceV3::DspHost final : public gmpi::IMpPluginHost {
public:
    explicit DspHost(InstanceV3& owner) : owner_(owner) {}
    // The answer is cleared before the id is compared, so a refused request leaves null and not
    // whatever the caller had there.
    int32_t queryInterface(const gmpi::MpGuid& iid, void** object) override {
        if (object == nullptr) return gmpi::MP_FAIL;
        *object = nullptr;
        if (!(iid == gmpi::MP_IID_UNKNOWN || iid == gmpi::MP_IID_PLUGIN_HOST)) return gmpi::MP_NOSUPPORT;
        *object = static_cast<gmpi::IMpPluginHost*>(this);
        return gmpi::MP_OK;
    }
    int32_t addRef() override { return 1; }  // owned by the instance, which outlives the module
    int32_t release() override { return 1; }
    // Answers MP_OK even when setPinFromDsp drops the call, as it does for an index out of range,
    // an input pin or an audio pin. The plug-in gets no sign of that.
    int32_t setPin(int32_t time, int32_t pin, int32_t size, const void* data) override {
        owner_.setPinFromDsp(time, pin, size, data);
        return gmpi::MP_OK;
    }
    int32_t setPinStreaming(int32_t time, int32_t pin, int32_t is_streaming) override {
        owner_.setStreamingFromDsp(time, pin, is_streaming != 0);
        return gmpi::MP_OK;
    }
    int32_t sleep() override {
        // runBlock clears this flag just before process, so a request made during process holds
        // from the next block until an event comes due.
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
        return owner_.resolve(name, max_chars, out);
    }

private:
    InstanceV3& owner_;
};

// The GUI object's view of the host: GUI host and drawing host.
class InstanceV3::GuiHost final : public gmpi::IMpUserInterfaceHost, public gmpi::IMpGraphicsHost {
public:
    explicit GuiHost(InstanceV3& owner) : owner_(owner) {}
    int32_t queryInterface(const gmpi::MpGuid& iid, void** object) override {
        if (object == nullptr) return gmpi::MP_FAIL;
        *object = nullptr;
        // The object has two interface bases, each with its own address inside it. The cast must
        // name the base that belongs to the requested id, or the plug-in would call through the
        // wrong function table.
        if (iid == gmpi::MP_IID_UNKNOWN || iid == gmpi::MP_IID_USER_INTERFACE_HOST)
            *object = static_cast<gmpi::IMpUserInterfaceHost*>(this);
        else if (iid == gmpi::MP_IID_GRAPHICS_HOST)
            *object = static_cast<gmpi::IMpGraphicsHost*>(this);
        else
            return gmpi::MP_NOSUPPORT;
        return gmpi::MP_OK;
    }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    int32_t pinTransmit(int32_t pin, int32_t size, const void* data, int32_t) override {
        owner_.transmitFromGui(pin, size, data);
        return gmpi::MP_OK;
    }
    int32_t resolveFilename(const char16_t* name, int32_t max_chars, char16_t* out) override {
        return owner_.resolve(name, max_chars, out);
    }
    // Nothing is drawn here and the rectangle is ignored; the request is just counted.
    void invalidateRect(const int32_t*) override { ++owner_.repaint_requests_; }
    int32_t getFontInfo(const char* style, gmpi::MpFontInfo* info, void** font) override {
        if (info == nullptr || font == nullptr || style == nullptr) return gmpi::MP_FAIL;
        const TtyStyle tty = ttyStyle();
        info->size = tty.pixel_height;
        info->color = tty.text_colour;
        info->color_background = tty.background_colour;
        info->flags = 0;
        info->font_height = tty.pixel_height;
        // Zeroing the whole field and then copying at most one byte less than its size keeps the
        // name terminated, even if it has to be cut.
        std::memset(info->facename, 0, sizeof info->facename);
        std::strncpy(info->facename, kTtyFaceName, sizeof info->facename - 1);
        *font = tty.font;
        return gmpi::MP_OK;
    }

private:
    InstanceV3& owner_;
};

namespace {

// Gives the index stored in the first pin of that name, or -1 when there is none. Callers use the
// result as a subscript, so a pin's stored index must equal its place in the list.
int indexByName(const std::vector<PinInfo>& pins, const std::string& name) {
    for (const PinInfo& pin : pins)
        if (pin.name == name) return pin.index;
    return -1;
}

}  // namespace

// The base class is initialised before library_, so library->info() is read while the pointer is
// still held; moving it earlier would dereference null. The two loops build the name maps in both
// directions, with -1 for a pin that has no partner on the other side.
InstanceV3::InstanceV3(Engine& engine, std::string name, std::shared_ptr<PluginLibrary> library)
    : Instance(engine, std::move(name), library->info()), library_(std::move(library)) {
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

InstanceV3::~InstanceV3() { stop(); }

// Drops the references taken in start and makeGui, the GUI side before the DSP object. The
// pointers are nulled, so the destructor may call this again after an explicit stop without
// releasing anything twice.
void InstanceV3::stop() {
    if (graphics_ != nullptr) graphics_->release();
    if (gui_ != nullptr) gui_->release();
    if (plugin_ != nullptr) plugin_->release();
    graphics_ = nullptr;
    gui_ = nullptr;
    plugin_ = nullptr;
}

// Builds the bytes a pin value has on the module's side. Text becomes UTF-16 units without a
// terminator, so "abc" gives 6 bytes and an empty text gives none. Audio gives no bytes, since its
// samples travel through the buffer passed to setBuffer.
std::vector<uint8_t> InstanceV3::rawOf(const PinInfo& pin, const PinValue& value) const {
    std::vector<uint8_t> raw;
    switch (pin.kind) {
        case PinKind::Text: {
            const std::u16string text = utf8ToUtf16(value.text);
            raw.resize(text.size() * 2);
            if (!text.empty()) std::memcpy(raw.data(), text.data(), raw.size());
            break;
        }
        case PinKind::Integer:
        case PinKind::Enum:
        case PinKind::Float: {
            const int32_t number = vorlane::truncateTo<int32_t>(value.number);
            raw.resize(4);
            std::memcpy(raw.data(), &number, 4);
            break;
        }
        case PinKind::Blob:
        case PinKind::Midi: raw = value.bytes; break;
        case PinKind::Audio: break;
    }
    return raw;
}

// Reads a value out of bytes owned by the plug-in and copies them, so nothing refers to its memory
// afterwards. A negative size, or a positive size with a null pointer, gives a default PinValue.
PinValue InstanceV3::valueOf(const PinInfo& pin, int32_t size, const void* data) const {
    PinValue value;
    if (size < 0 || (size > 0 && data == nullptr)) return value;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (pin.kind) {
        case PinKind::Text: {
            // Half a unit at the end is dropped: 7 bytes give 3 units, and 6 bytes are copied.
            std::u16string text(static_cast<std::size_t>(size) / 2, u'\0');
            if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
            value.text = utf16ToUtf8(text);
            break;
        }
        case PinKind::Integer: {
            int32_t number = 0;
            // Fewer than 4 bytes leave the number at 0, so a short buffer is not read past its
            // end.
            if (size >= 4) std::memcpy(&number, data, 4);
            value.number = number;
            break;
        }
        default: value.bytes.assign(bytes, bytes + size); break;
    }
    return value;
}

// The order matters: make the object, hand over the audio buffers, open, deliver the first values,
// then build the GUI. A module that cannot be made throws HostError, while one that refuses to
// open is marked failed and start returns normally.
void InstanceV3::start() {
    void* made = nullptr;
    const std::u16string id = utf8ToUtf16(info_.id);
    dsp_host_ = std::make_unique<DspHost>(*this);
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
    // queryInterface gave a reference of its own, held in plugin_ until stop, so the one from the
    // factory is given back here. The failure branch above releases it too before throwing.
    unknown->release();
    plugin_ = static_cast<gmpi::IMpPlugin*>(plugin);
    // Buffers are set before open, so the plug-in already has its audio memory when it opens.
    // Position i in pins_ serves as the pin number.
    for (std::size_t i = 0; i < pins_.size(); ++i)
        if (pins_[i].info->kind == PinKind::Audio) plugin_->setBuffer(static_cast<int32_t>(i), pins_[i].buffer);
    if (plugin_->open() != gmpi::MP_OK) {
        fail("openPlugin failed");
        return;
    }
    deliverFirstValues();
    if (info_.has_panel) makeGui();
}

// A missing or failing GUI leads to a warning and does not fail the instance, so the DSP side goes
// on without it. It must run after deliverFirstValues, which settles the DSP values copied below.
void InstanceV3::makeGui() {
    gui_host_ = std::make_unique<GuiHost>(*this);
    void* made = nullptr;
    const std::u16string id = utf8ToUtf16(info_.id);
    if (library_->factory()->createModuleObject(id.c_str(), gmpi::MP_SUB_TYPE_GUI,
                                                static_cast<gmpi::IMpUserInterfaceHost*>(gui_host_.get()),
                                                &made) != gmpi::MP_OK ||
        made == nullptr) {
        engine_.warn("the GUI of instance \"" + name_ + "\" could not be made");
        return;
    }
    auto* unknown = static_cast<gmpi::IMpUnknown*>(made);
    void* answer = nullptr;
    if (unknown->queryInterface(gmpi::MP_IID_USER_INTERFACE, &answer) == gmpi::MP_OK)
        gui_ = static_cast<gmpi::IMpUserInterface*>(answer);
    answer = nullptr;
    if (unknown->queryInterface(gmpi::MP_IID_GRAPHICS, &answer) == gmpi::MP_OK)
        graphics_ = static_cast<gmpi::IMpGraphics*>(answer);
    // The interfaces found above keep their own references. An object that answers for neither is
    // let go here.
    unknown->release();
    // graphics_ may be set even so, and paintPanel depends on that pointer alone.
    if (gui_ == nullptr) return;
    // First values: the DSP pins' present values for pins that follow them, else their own.
    for (std::size_t g = 0; g < gui_values_.size(); ++g) {
        const int dsp = gui_to_dsp_[g];
        if (dsp >= 0 && info_.pins[static_cast<std::size_t>(dsp)].kind != PinKind::Audio)
            gui_values_[g] = pins_[static_cast<std::size_t>(dsp)].value;
        const std::vector<uint8_t> raw = rawOf(info_.gui_pins[g], gui_values_[g]);
        gui_->setPin(static_cast<int32_t>(g), 0, static_cast<int32_t>(raw.size()), raw.data());
    }
    // Changes mirrored while the DSP side started are already part of the values just sent, so
    // delivering them again would repeat them.
    gui_pending_.clear();
    if (gui_->initialize() != gmpi::MP_OK) engine_.warn("the GUI of instance \"" + name_ + "\" failed to start");
}

// Works on a GUI pin that has no DSP partner. For a pin that follows a non-audio DSP pin, makeGui
// overwrites the value with the DSP one. An index out of range throws std::out_of_range.
void InstanceV3::setInitialGuiValue(int gui_pin, const PinValue& value) {
    gui_values_.at(static_cast<std::size_t>(gui_pin)) = value;
}

// The event's pin is a GUI pin index here, not a DSP one. It waits until servicePanel finds its
// clock reached.
void InstanceV3::postGui(PinEvent event) { gui_events_.push_back(std::move(event)); }

// Returns the host's own record of the value; the GUI object is not asked. An index out of range
// throws std::out_of_range.
PinValue InstanceV3::guiValue(int gui_pin) const { return gui_values_.at(static_cast<std::size_t>(gui_pin)); }

// parm2 carries the byte count, and up to 4 bytes travel inside parm3. The text "ab" takes 4 bytes
// and fits, while "abc" takes 6 and goes through extraData.
void InstanceV3::addEvent(int32_t offset, int32_t type, int32_t pin, const std::vector<uint8_t>& bytes) {
    gmpi::MpEvent event{};
    event.timeDelta = offset;
    event.eventType = type;
    event.parm1 = pin;
    event.parm2 = static_cast<int32_t>(bytes.size());
    if (bytes.size() <= 4) {
        if (!bytes.empty()) std::memcpy(&event.parm3, bytes.data(), bytes.size());
    } else {
        // Slots are reused from block to block. The module reads them through a bare pointer, so
        // payload_count_ may go back to 0 only once the process call that uses them has returned.
        if (payloads_.size() <= payload_count_) payloads_.emplace_back();
        payloads_[payload_count_] = bytes;
        event.extraData = reinterpret_cast<const char*>(payloads_[payload_count_].data());
        ++payload_count_;
    }
    events_.push_back(event);
}

// Must run after the last addEvent and before process. Adding an event may move the vector's
// storage, which would leave earlier next pointers pointing at freed memory.
void InstanceV3::linkEvents() {
    for (std::size_t i = 0; i + 1 < events_.size(); ++i) events_[i].next = &events_[i + 1];
    if (!events_.empty()) events_.back().next = nullptr;
}

// Turns one host event into module events, keeping the pin state the host shows.
void InstanceV3::queueApplied(const PinEvent& event, int offset) {
    PinState& state = pins_[static_cast<std::size_t>(event.pin)];
    if (state.info->direction != Direction::In) return;
    switch (state.info->kind) {
        case PinKind::Audio: {
            // A cable takes precedence: a constant goes into the buffer only while nothing is
            // connected to the pin.
            if (event.carries_value && !state.connected) applyConstant(state, event.value.number, offset);
            const bool streaming = event.status == 2;
            // Status 1, a single change, is stored as 0 and sent as a streaming stop, because the
            // signal is steady after it. Only 2 counts as streaming.
            state.status = event.status == 2 ? 2 : 0;
            addEvent(offset, streaming ? gmpi::EVENT_PIN_STREAMING_START : gmpi::EVENT_PIN_STREAMING_STOP, event.pin,
                     {});
            return;
        }
        case PinKind::Midi: addEvent(offset, gmpi::EVENT_MIDI, event.pin, event.value.bytes); return;
        default:
            state.value = event.value;
            state.status = 0;
            addEvent(offset, gmpi::EVENT_PIN_SET, event.pin, rawOf(*state.info, event.value));
            // A value that came from the GUI is already in gui_values_, so sending it back would
            // echo the user's own change.
            if (!event.from_gui) mirrorToGui(event.pin, event.value);
            return;
    }
}

// Before the first process call: graph start, then every input's first value, then one
// pinsUpdated (a process call of no samples).
void InstanceV3::deliverFirstValues() {
    // The limit is one past the present clock so that events stamped with exactly this clock are
    // taken too.
    takeDueEvents(engine_.clock() + 1, due_);
    for (const PinEvent& event : due_) {
        PinState& state = pins_[static_cast<std::size_t>(event.pin)];
        if (state.info->kind == PinKind::Audio) {
            if (event.carries_value && !state.connected) applyConstant(state, event.value.number, 0);
            state.status = event.status == 2 ? 2 : 0;
        } else if (state.info->kind != PinKind::Midi && event.carries_value) {
            // Several events for one pin fold into the last value, and the module sees a single
            // pin set event below.
            state.value = event.value;
        }
    }
    events_.clear();
    payload_count_ = 0;
    addEvent(0, gmpi::EVENT_GRAPH_START, -1, {});
    for (std::size_t i = 0; i < pins_.size(); ++i) {
        const PinState& state = pins_[i];
        if (state.info->direction != Direction::In) continue;
        const auto pin = static_cast<int32_t>(i);
        if (state.info->kind == PinKind::Audio)
            addEvent(0, state.status == 2 ? gmpi::EVENT_PIN_STREAMING_START : gmpi::EVENT_PIN_STREAMING_STOP, pin, {});
        else if (state.info->kind != PinKind::Midi)
            addEvent(0, gmpi::EVENT_PIN_SET, pin, rawOf(*state.info, state.value));
    }
    // MIDI messages are not folded: each one is passed on, after the first values of the other
    // inputs.
    for (const PinEvent& event : due_)
        if (pins_[static_cast<std::size_t>(event.pin)].info->kind == PinKind::Midi)
            addEvent(0, gmpi::EVENT_MIDI, event.pin, event.value.bytes);
    linkEvents();
    // Set before process because setPin calls made during it count their time from this clock.
    block_clock_ = engine_.clock();
    plugin_->process(0, events_.data());
}

void InstanceV3::runBlock(int64_t clock, int count) {
    block_clock_ = clock;
    refreshConstantInputs();
    // Due events are taken before the early returns, so a failed instance does not keep collecting
    // them.
    takeDueEvents(clock + count, due_);
    if (failed_ || plugin_ == nullptr) return;
    if (sleeping_ && due_.empty()) return;
    // Cleared before process and not after it, or a sleep request made during the call would be
    // lost.
    sleeping_ = false;
    events_.clear();
    payload_count_ = 0;
    // Offsets stay inside the block. With clock 1000 and count 64, an event at 1030 gets offset 30
    // and a late one at 990 gets 0. count must be at least 1 for the range to be valid.
    for (const PinEvent& event : due_)
        queueApplied(event, static_cast<int>(std::clamp<int64_t>(event.clock - clock, 0, count - 1)));
    linkEvents();
    ++process_calls_;
    plugin_->process(count, events_.empty() ? nullptr : events_.data());
}

// The change is just queued; the GUI object hears of it in servicePanel. Pins without a GUI
// partner are passed over.
void InstanceV3::mirrorToGui(int dsp_pin, const PinValue& value) {
    const int gui_pin = dsp_to_gui_[static_cast<std::size_t>(dsp_pin)];
    if (gui_pin >= 0) gui_pending_.emplace_back(gui_pin, value);
}

void InstanceV3::setPinFromDsp(int32_t time, int32_t pin, int32_t size, const void* data) {
    if (pin < 0 || static_cast<std::size_t>(pin) >= pins_.size()) return;
    PinState& state = pins_[static_cast<std::size_t>(pin)];
    if (state.info->direction != Direction::Out || state.info->kind == PinKind::Audio) return;
    PinEvent event;
    // The plug-in gives its time relative to the block, so 12 in a block starting at 4800 becomes
    // 4812. Negative times count as 0.
    event.clock = block_clock_ + std::max(time, 0);
    event.status = 1;
    event.value = valueOf(*state.info, size, data);
    state.value = event.value;  // MIDI: the last message sent
    mirrorToGui(pin, event.value);
    engine_.route(*this, pin, event);
}

void InstanceV3::setStreamingFromDsp(int32_t time, int32_t pin, bool streaming) {
    if (pin < 0 || static_cast<std::size_t>(pin) >= pins_.size()) return;
    PinState& state = pins_[static_cast<std::size_t>(pin)];
    if (state.info->direction != Direction::Out || state.info->kind != PinKind::Audio) return;
    PinEvent event;
    event.clock = block_clock_ + std::max(time, 0);
    // Receivers get 1, a single change, when streaming ends, whereas the pin's own state rests at
    // 0. No value goes along, as the samples are in the buffer.
    event.status = streaming ? 2 : 1;
    event.carries_value = false;
    state.status = streaming ? 2 : 0;
    engine_.route(*this, pin, event);
}

void InstanceV3::transmitFromGui(int32_t gui_pin, int32_t size, const void* data) {
    if (gui_pin < 0 || static_cast<std::size_t>(gui_pin) >= gui_values_.size()) return;
    const PinInfo& info = info_.gui_pins[static_cast<std::size_t>(gui_pin)];
    // The GUI value is recorded first, so guiValue reports it even when the change goes no
    // further.
    gui_values_[static_cast<std::size_t>(gui_pin)] = valueOf(info, size, data);
    const int dsp = gui_to_dsp_[static_cast<std::size_t>(gui_pin)];
    if (dsp < 0) return;
    const PinState& target = pins_[static_cast<std::size_t>(dsp)];
    // A connected input takes its value from the cable, so a GUI change to it is dropped here.
    if (target.info->direction != Direction::In || target.connected || target.info->kind == PinKind::Audio) return;
    PinEvent event;
    event.clock = engine_.clock();
    event.pin = dsp;
    event.from_gui = true;
    // The bytes are read again by the DSP pin's kind, since the pins are paired by name and their
    // kinds are not compared.
    event.value = valueOf(*target.info, size, data);
    post(std::move(event));
}

int32_t InstanceV3::resolve(const char16_t* name, int32_t max_chars, char16_t* out) const {
    if (out == nullptr || max_chars <= 0) return gmpi::MP_FAIL;
    const std::u16string full = utf8ToUtf16(engine_.resolvePath(name != nullptr ? utf16ToUtf8(name) : std::string()));
    // The terminator needs room too: a path of 10 units needs max_chars of at least 11. A path
    // that does not fit is refused whole, leaving an empty string instead of a cut path.
    if (full.size() + 1 > static_cast<std::size_t>(max_chars)) {
        out[0] = u'\0';
        return gmpi::MP_FAIL;
    }
    std::copy(full.begin(), full.end(), out);
    out[full.size()] = u'\0';
    return gmpi::MP_OK;
}

void InstanceV3::servicePanel() {
    // Patch events for GUI-only pins that are due.
    for (auto it = gui_events_.begin(); it != gui_events_.end();) {
        // Later events stay in place, and the whole list is scanned because it is not assumed to
        // be sorted by clock.
        if (it->clock > engine_.clock()) {
            ++it;
            continue;
        }
        gui_pending_.emplace_back(it->pin, it->value);
        it = gui_events_.erase(it);
    }
    if (gui_ == nullptr) {
        // Without a GUI object the values are still recorded, so guiValue stays current.
        for (const auto& [pin, value] : gui_pending_) gui_values_[static_cast<std::size_t>(pin)] = value;
        gui_pending_.clear();
        return;
    }
    for (std::size_t i = 0; i < gui_pending_.size(); ++i) {  // callbacks may add more
        // This is a copy on purpose. A callback that adds to the list may move its storage, and a
        // reference into it would then dangle; the index and the size() read on each turn cope
        // with that growth.
        const auto [pin, value] = gui_pending_[i];
        gui_values_[static_cast<std::size_t>(pin)] = value;
        const std::vector<uint8_t> raw = rawOf(info_.gui_pins[static_cast<std::size_t>(pin)], value);
        gui_->setPin(pin, 0, static_cast<int32_t>(raw.size()), raw.data());
        gui_->notifyPin(pin, 0);
    }
    gui_pending_.clear();
}

// Needs the graphics interface and returns false without it. The size that measure answers lands
// in local variables and goes no further.
bool InstanceV3::paintPanel(void* device_context, int width, int height) {
    if (graphics_ == nullptr) return false;
    int32_t desired_width = width;
    int32_t desired_height = height;
    graphics_->measure(width, height, &desired_width, &desired_height);
    graphics_->arrange(0, height, 0, width);
    return graphics_->paint(device_context) == gmpi::MP_OK;
}

}  // namespace vorlane::host
