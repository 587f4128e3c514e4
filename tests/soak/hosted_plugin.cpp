/*
 * Loads a folder of LV2 plug-ins through lilv and runs them as a small host would, with event
 * input, file properties and a real worker thread. Bundle reads the port tables and keeps one
 * spare instance of each plug-in, whose descriptor HostedPlugin then calls directly to make and
 * drive instances of its own. Host and plug-ins share one UridTable, so an id means the same URI
 * on both sides. For a block, events are put into the input sequence first, then run() is called,
 * then the output is read and worker responses are delivered. Work requests go from run() to the
 * thread through one queue, and the answers come back through another.
 */
#include "tests/soak/hosted_plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace vorlane::test::soak {

namespace {

// Serves twice: Bundle looks for it among the writable properties, and HostedPlugin maps it to
// send and recognise patch:Set messages. Both uses must name the same URI.
constexpr const char* kFileProperty = "urn:vorlane:lv2:patch#file";

// A lilv node freed when it goes.
struct Node {
    explicit Node(LilvNode* n) : node(n) {}
    ~Node() { lilv_node_free(node); }
    // Not copyable, because two owners would free the same lilv node twice.
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    LilvNode* node;
};

// Given to the spare instances in Bundle, which have no thread to run work on. Refusing tells the
// plug-in at once that nothing will be done.
LV2_Worker_Status refuseWork(LV2_Worker_Schedule_Handle, uint32_t, const void*) { return LV2_WORKER_ERR_NO_SPACE; }

}  // namespace

UridTable::UridTable()
    : map_{this, [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridTable*>(h)->map(uri); }},
      unmap_{this, [](LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridTable*>(h)->unmap(id); }} {}

// Ids count up from 1, since LV2 reserves 0 for "no id". The id is the string's position in uris_
// plus one, so the first URI gets 1 and sits at uris_[0]. Both containers change under one lock,
// which keeps them in step when the audio and worker threads map at once.
LV2_URID UridTable::map(const char* uri) {
    const std::lock_guard lock(mutex_);
    auto [at, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
    // Each string has its own allocation, so the pointers unmap() hands out stay good when the
    // vector grows.
    if (added) uris_.push_back(std::make_unique<std::string>(uri));
    return at->second;
}

// An id that was never given out, 0 included, yields null: with two URIs mapped, 1 and 2 resolve
// and 3 does not.
const char* UridTable::unmap(LV2_URID id) {
    const std::lock_guard lock(mutex_);
    return id >= 1 && id <= uris_.size() ? uris_[id - 1]->c_str() : nullptr;
}

// The error id is mapped once here, so that printList() compares numbers and does no lookup for
// each message.
LogSink::LogSink(UridTable& uris) : error_(uris.map(LV2_LOG__Error)), log_{this, print, printList} {}

int LogSink::print(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = printList(handle, type, format, arguments);
    va_end(arguments);
    return written;
}

// Every type other than LV2_LOG__Error is stored as a warning, notes and traces too. Text beyond
// 4095 characters is cut, while the returned count is the full length vsnprintf reports. Trailing
// newlines are dropped, so one call makes one entry.
int LogSink::printList(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list arguments) {
    auto& self = *static_cast<LogSink*>(handle);
    char text[4096];
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    std::string message = (type == self.error_ ? "error: " : "warning: ") + std::string(text);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // Formatting is done on the caller's stack before this point; the lock covers only the shared
    // list.
    const std::lock_guard lock(self.mutex_);
    self.messages_.push_back(std::move(message));
    return written;
}

// Swapping with an empty vector empties the sink, so each message is handed out once.
std::vector<std::string> LogSink::take() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(messages_);
    return taken;
}

Bundle::Bundle(const std::string& folder) : world_(lilv_world_new()), log_(uris_), no_worker_{nullptr, refuseWork} {
    {
        // The slash at the end matters: lilv expects a bundle URI to name a directory, and file
        // names inside the bundle are resolved against it.
        const Node bundle(lilv_new_file_uri(world_, nullptr, (folder + "/").c_str()));
        lilv_world_load_bundle(world_, bundle.node);
    }
    const Node audio(lilv_new_uri(world_, LV2_CORE__AudioPort));
    const Node control(lilv_new_uri(world_, LV2_CORE__ControlPort));
    const Node atom(lilv_new_uri(world_, LV2_ATOM__AtomPort));
    const Node input(lilv_new_uri(world_, LV2_CORE__InputPort));
    const Node midi(lilv_new_uri(world_, LV2_MIDI__MidiEvent));
    const Node integer(lilv_new_uri(world_, LV2_CORE__integer));
    const Node enumeration(lilv_new_uri(world_, LV2_CORE__enumeration));
    const Node toggled(lilv_new_uri(world_, LV2_CORE__toggled));
    const Node worker(lilv_new_uri(world_, LV2_WORKER__interface));
    const Node writable(lilv_new_uri(world_, LV2_PATCH__writable));
    const Node file(lilv_new_uri(world_, kFileProperty));
    const Node preset(lilv_new_uri(world_, LV2_PRESETS__Preset));

    const LV2_Feature map{LV2_URID__map, uris_.mapFeature()};
    const LV2_Feature unmap{LV2_URID__unmap, uris_.unmapFeature()};
    const LV2_Feature log{LV2_LOG__log, log_.feature()};
    const LV2_Feature schedule{LV2_WORKER__schedule, &no_worker_};
    // LV2 feature lists end with a null pointer; the plug-in reads on until it meets one.
    const LV2_Feature* features[] = {&map, &unmap, &log, &schedule, nullptr};

    const LilvPlugins* all = lilv_world_get_all_plugins(world_);
    LILV_FOREACH(plugins, at, all) {
        const LilvPlugin* plugin = lilv_plugins_get(all, at);
        PluginInfo info;
        info.uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
        // lilv allocates this path, so it is copied into the info before lilv_free().
        char* bundle_path = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_bundle_uri(plugin)), nullptr);
        info.bundle_path = bundle_path;
        lilv_free(bundle_path);
        info.port_count = lilv_plugin_get_num_ports(plugin);
        // lilv fills these by port index, audio and atom ports included, so each must hold
        // port_count entries.
        std::vector<float> minimum(info.port_count), maximum(info.port_count), defaults(info.port_count);
        lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
        for (uint32_t i = 0; i < info.port_count; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            const bool is_input = lilv_port_is_a(plugin, port, input.node);
            if (lilv_port_is_a(plugin, port, audio.node)) {
                (is_input ? info.audio_in : info.audio_out).push_back(i);
            } else if (lilv_port_is_a(plugin, port, control.node)) {
                // Control outputs are kept by index only; they still need a place to write to when
                // the ports are connected.
                if (!is_input) {
                    info.control_out.push_back(i);
                    continue;
                }
                ControlPortInfo row;
                row.index = i;
                row.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
                row.minimum = minimum[i];
                row.maximum = maximum[i];
                row.default_value = defaults[i];
                // Enumerations count as integers here, since their choices are whole steps.
                row.integer = lilv_port_has_property(plugin, port, integer.node) ||
                              lilv_port_has_property(plugin, port, enumeration.node);
                row.toggled = lilv_port_has_property(plugin, port, toggled.node);
                info.controls.push_back(row);
            } else if (lilv_port_is_a(plugin, port, atom.node)) {
                if (is_input) {
                    info.atom_in = i;
                    info.takes_midi = lilv_port_supports_event(plugin, port, midi.node);
                } else {
                    info.atom_out = i;
                }
            }
        }
        info.has_worker = lilv_plugin_has_extension_data(plugin, worker.node);
        // lilv returns null when the plug-in has no writable property at all, hence the check
        // before the search.
        LilvNodes* writables = lilv_world_find_nodes(world_, lilv_plugin_get_uri(plugin), writable.node, nullptr);
        info.has_patch_file = writables != nullptr && lilv_nodes_contains(writables, file.node);
        lilv_nodes_free(writables);
        LilvNodes* presets = lilv_plugin_get_related(plugin, preset.node);
        LILV_FOREACH(nodes, p, presets) info.presets.emplace_back(lilv_node_as_uri(lilv_nodes_get(presets, p)));
        lilv_nodes_free(presets);

        // This instance is never run. It keeps the plug-in's library loaded, so that the
        // descriptor taken from it stays valid as long as the Bundle lives. Its rate of 48000 has
        // no bearing on HostedPlugin, which instantiates again at its own rate.
        LilvInstance* keeper = lilv_plugin_instantiate(plugin, 48000.0, features);
        if (keeper == nullptr) throw std::runtime_error("cannot instantiate " + info.uri);
        keepers_.push_back(keeper);
        info.descriptor = lilv_instance_get_descriptor(keeper);
        plugins_.push_back(std::move(info));
    }
}

// The instances go before the world they came from. Every HostedPlugin must be gone by then,
// because it calls through a descriptor that these instances keep loaded.
Bundle::~Bundle() {
    for (LilvInstance* keeper : keepers_) lilv_instance_free(keeper);
    lilv_world_free(world_);
}

// Maps port symbols to the values a preset stores. A preset already read is answered from
// preset_values_ without going back to lilv.
const std::map<std::string, float>& Bundle::presetValues(const std::string& preset_uri) {
    auto found = preset_values_.find(preset_uri);
    if (found != preset_values_.end()) return found->second;
    std::map<std::string, float>& values = preset_values_[preset_uri];
    const Node preset(lilv_new_uri(world_, preset_uri.c_str()));
    // Loading the bundle may only announce a preset; its port values can lie in a separate file,
    // which has to be in the world before the state is built.
    lilv_world_load_resource(world_, preset.node);
    LilvState* state = lilv_state_new_from_world(world_, uris_.mapFeature(), preset.node);
    if (state == nullptr) throw std::runtime_error("the preset " + preset_uri + " does not load");
    struct Reading {
        std::map<std::string, float>* values;
        LV2_URID float_type;
    } reading{&values, uris_.map(LV2_ATOM__Float)};
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t type) {
            auto& into = *static_cast<Reading*>(user);
            // Values of another type or size are passed over, so the map holds only ports the
            // preset sets with a 4-byte float.
            if (type == into.float_type && size == sizeof(float))
                (*into.values)[symbol] = *static_cast<const float*>(value);
        },
        &reading);
    lilv_state_free(state);
    return values;
}

// The order matters: the options and features must be ready before instantiate(), every port must
// be connected before the first run, and the thread starts last, when handle_ and worker_ are set.
HostedPlugin::HostedPlugin(const PluginInfo& info, UridTable& uris, LogSink& log, double rate, int max_block)
    : info_(info),
      uris_(uris),
      rate_(rate),
      max_block_(max_block),
      sequence_type_(uris.map(LV2_ATOM__Sequence)),
      chunk_type_(uris.map(LV2_ATOM__Chunk)),
      midi_type_(uris.map(LV2_MIDI__MidiEvent)),
      patch_set_(uris.map(LV2_PATCH__Set)),
      patch_property_(uris.map(LV2_PATCH__property)),
      patch_value_(uris.map(LV2_PATCH__value)),
      atom_path_(uris.map(LV2_ATOM__Path)),
      file_property_(uris.map(kFileProperty)),
      object_type_(uris.map(LV2_ATOM__Object)),
      urid_type_(uris.map(LV2_ATOM__URID)) {
    // The option points at the member max_block_, not at the parameter, so it remains readable
    // after the constructor returns. The zeroed entry that follows ends the list.
    options_[0] = {LV2_OPTIONS_INSTANCE,    0,          uris.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                   uris.map(LV2_ATOM__Int), &max_block_};
    options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    features_ = {{{LV2_URID__map, uris.mapFeature()},
                  {LV2_URID__unmap, uris.unmapFeature()},
                  {LV2_LOG__log, log.feature()},
                  {LV2_OPTIONS__options, options_},
                  {LV2_WORKER__schedule, &schedule_}}};
    const LV2_Feature* features[] = {&features_[0], &features_[1], &features_[2],
                                     &features_[3], &features_[4], nullptr};
    handle_ = info.descriptor->instantiate(info.descriptor, rate, info.bundle_path.c_str(), features);
    if (handle_ == nullptr) throw std::runtime_error("cannot instantiate " + info.uri);
    if (info.has_worker && info.descriptor->extension_data != nullptr)
        worker_ = static_cast<const LV2_Worker_Interface*>(info.descriptor->extension_data(LV2_WORKER__interface));

    buffers_.resize(info.port_count);
    values_.assign(info.port_count, 0.0f);
    // Sized in 8-byte units, which gives the sequences the 64-bit alignment LV2 atoms require.
    atom_in_.assign(kAtomInBytes / 8, 0);
    atom_out_.assign(kAtomOutBytes / 8, 0);
    for (const uint32_t port : info.audio_in) buffers_[port].assign(static_cast<std::size_t>(max_block), 0.0f);
    for (const uint32_t port : info.audio_out) buffers_[port].assign(static_cast<std::size_t>(max_block), 0.0f);
    for (const ControlPortInfo& control : info.controls) values_[control.index] = control.default_value;
    // Each port gets an address: its audio buffer, an atom buffer, or its slot in values_. The
    // plug-in keeps these pointers, so none of the vectors may be resized afterwards.
    for (uint32_t port = 0; port < info.port_count; ++port) {
        void* data = &values_[port];
        if (!buffers_[port].empty()) data = buffers_[port].data();
        if (info.atom_in == port) data = atom_in_.data();
        if (info.atom_out == port) data = atom_out_.data();
        info.descriptor->connect_port(handle_, port, data);
    }
    beginEvents();
    if (worker_ != nullptr) thread_ = std::thread([this] { workLoop(); });
}

// Outstanding work is settled first, then the thread is stopped and joined, and only then is the
// instance cleaned up, as work() uses the handle.
HostedPlugin::~HostedPlugin() {
    if (active_) deactivate();
    if (thread_.joinable()) {
        settleWorker();
        // Set before the release, so that the thread finds it true when it wakes with no request
        // to take.
        stopping_ = true;
        wake_.release();
        thread_.join();
    }
    info_.descriptor->cleanup(handle_);
}

void HostedPlugin::activate() {
    if (info_.descriptor->activate != nullptr) info_.descriptor->activate(handle_);
    active_ = true;
}

// Settling comes first, so that responses to finished work reach the plug-in while it is still
// active.
void HostedPlugin::deactivate() {
    settleWorker();
    if (info_.descriptor->deactivate != nullptr) info_.descriptor->deactivate(handle_);
    active_ = false;
}

// Writes the slot the port is connected to, so the plug-in sees the value at its next run(). The
// value is not clamped to the port's range, and an unknown symbol changes nothing.
void HostedPlugin::setControl(const std::string& symbol, float value) {
    for (const ControlPortInfo& control : info_.controls)
        if (control.symbol == symbol) values_[control.index] = value;
}

// run() does not empty the input, so events stay and are sent again until this is called. The type
// is set here because the clear resets only the size.
void HostedPlugin::beginEvents() {
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(atom_in_.data());
    sequence->atom.type = sequence_type_;
    lv2_atom_sequence_clear(sequence);
}

// Events are appended, not sorted, so callers must add them in rising frame order. Returns false
// without an atom input, for more than 256 bytes, or when the sequence is full. A three-byte note
// takes 16 + 3 = 19 bytes, padded to 24.
bool HostedPlugin::addMidi(uint32_t frame, const uint8_t* bytes, uint32_t size) {
    if (!info_.atom_in) return false;
    struct {
        LV2_Atom_Event event;
        uint8_t bytes[256];
    } midi{};
    if (size > sizeof midi.bytes) return false;
    midi.event.time.frames = frame;
    midi.event.body.type = midi_type_;
    midi.event.body.size = size;
    std::memcpy(midi.bytes, bytes, size);
    return lv2_atom_sequence_append_event(reinterpret_cast<LV2_Atom_Sequence*>(atom_in_.data()), kAtomInBytes,
                                          &midi.event) != nullptr;
}

// A patch:Set of the plug-in's file property at frame 0, forged into an event of its own.
bool HostedPlugin::addPatchSet(const std::string& path) {
    // Being at frame 0, this event has to be added before any MIDI at a later frame.
    if (!info_.atom_in) return false;
    std::vector<uint64_t> scratch(1024, 0);
    auto* event = reinterpret_cast<LV2_Atom_Event*>(scratch.data());
    event->time.frames = 0;
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, uris_.mapFeature());
    // The body follows the event's time; the forge writes it there.
    uint8_t* body = reinterpret_cast<uint8_t*>(scratch.data()) + sizeof event->time;
    // The scratch holds 1024 * 8 = 8192 bytes; less the 8 of the time stamp, the forge may use
    // 8184.
    lv2_atom_forge_set_buffer(&forge, body, scratch.size() * sizeof(uint64_t) - sizeof event->time);
    LV2_Atom_Forge_Frame object;
    if (lv2_atom_forge_object(&forge, &object, 0, patch_set_) == 0) return false;
    lv2_atom_forge_key(&forge, patch_property_);
    lv2_atom_forge_urid(&forge, file_property_);
    lv2_atom_forge_key(&forge, patch_value_);
    // The size of a Path atom includes the closing zero, so "/a.wav" is written as 7 bytes. This
    // call writes only the header; the characters follow with the next one, which also pads them.
    lv2_atom_forge_atom(&forge, static_cast<uint32_t>(path.size() + 1), atom_path_);
    lv2_atom_forge_write(&forge, path.c_str(), static_cast<uint32_t>(path.size() + 1));
    lv2_atom_forge_pop(&forge, &object);
    return lv2_atom_sequence_append_event(reinterpret_cast<LV2_Atom_Sequence*>(atom_in_.data()), kAtomInBytes, event) !=
           nullptr;
}

// The caller keeps samples within max_block, the length of the audio buffers and the maximum
// announced to the plug-in.
void HostedPlugin::run(uint32_t samples) {
    if (info_.atom_out) {
        auto* out = reinterpret_cast<LV2_Atom*>(atom_out_.data());
        // An LV2 output port is handed over as a Chunk whose size is the room after the atom
        // header. The plug-in overwrites both fields with its sequence, so they are set anew
        // before each run.
        out->type = chunk_type_;
        out->size = kAtomOutBytes - sizeof(LV2_Atom);
    }
    info_.descriptor->run(handle_, samples);
}

// Counts the patch:Set events in the last run's output that name the file property; the path they
// carry is not looked at.
int HostedPlugin::fileNotices() const {
    if (!info_.atom_out) return 0;
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(atom_out_.data());
    // A plug-in that wrote no sequence leaves the Chunk type from run(), and before the first run
    // the type is 0; both count as no notices.
    if (sequence->atom.type != sequence_type_) return 0;
    int notices = 0;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
        if (event->body.type != object_type_) continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        if (object->body.otype != patch_set_) continue;
        const LV2_Atom* property = nullptr;
        // The closing 0 ends the argument list of key and pointer pairs. A missing key leaves the
        // pointer null.
        lv2_atom_object_get(object, patch_property_, &property, 0);
        if (property != nullptr && property->type == urid_type_ &&
            reinterpret_cast<const LV2_Atom_URID*>(property)->body == file_property_)
            ++notices;
    }
    return notices;
}

// Belongs on the thread that calls run(), after it, since LV2 wants work_response() in the audio
// context. Empties the response queue, then calls end_run() even if there was no response.
void HostedPlugin::deliverResponses() {
    if (worker_ == nullptr) return;
    while (responses_->pop([this](uint32_t size, const void* data) { worker_->work_response(handle_, size, data); })) {}
    if (worker_->end_run != nullptr) worker_->end_run(handle_);
}

// Waits until the requests done equal those scheduled, then delivers the answers: with 3 scheduled
// and 2 done it keeps sleeping. It must not be called from the worker thread, which would wait for
// itself.
void HostedPlugin::settleWorker() {
    if (worker_ == nullptr) return;
    while (done_.load() != scheduled_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    deliverResponses();
}

// The plug-in calls this through the schedule feature. A refused request is neither counted nor
// signalled, so settleWorker() does not wait for work that will not happen.
LV2_Worker_Status HostedPlugin::schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
    auto& self = *static_cast<HostedPlugin*>(handle);
    if (self.worker_ == nullptr || !self.requests_->push(size, data)) return LV2_WORKER_ERR_NO_SPACE;
    // Counted before the thread is woken, so done_ cannot run ahead of scheduled_. The request is
    // already queued by then, so the thread finds it.
    ++self.scheduled_;
    self.wake_.release();
    return LV2_WORKER_SUCCESS;
}

// Called by the plug-in from within work(), on the worker thread; the answer waits in the queue
// until deliverResponses().
LV2_Worker_Status HostedPlugin::respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
    return static_cast<HostedPlugin*>(handle)->responses_->push(size, data) ? LV2_WORKER_SUCCESS
                                                                            : LV2_WORKER_ERR_NO_SPACE;
}

// One release stands for one request, so each pass takes a single entry from the queue.
void HostedPlugin::workLoop() {
    for (;;) {
        wake_.acquire();
        if (stopping_) return;
        requests_->pop([this](uint32_t size, const void* data) { worker_->work(handle_, respond, this, size, data); });
        // Raised only after work() has returned, when its responses are already queued;
        // settleWorker() relies on this to deliver them.
        ++done_;
    }
}

}  // namespace vorlane::test::soak
