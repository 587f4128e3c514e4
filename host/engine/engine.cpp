/*
 * Holds a patch as instances and wires and runs it block by block on the calling thread. add() and
 * connect() build the patch and are refused once it has started. start() sorts the instances so
 * that sources come first, starts them and serves the panels; run() calls it itself, then for each
 * block runs the schedule, the recorders and the panels in turn. Audio passes through buffers that
 * connect() shares between output and input, while other values travel as events through route().
 * Instances belonging to a voice section are sorted and started with the rest but left out of the
 * schedule.
 */
#include "host/engine/engine.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <queue>

#include "host/engine/denormals.h"
#include "host/engine/voice_section.h"
#include "host/text/host_error.h"

namespace vorlane::host {

Engine::Engine(EngineSettings settings) : EngineServices(std::move(settings)) {
    // Written as a negated > so that a NaN rate is refused as well.
    if (!(settings_.sample_rate > 0.0)) throw HostError("sample rate must be above 0");
    if (settings_.block_size <= 0) throw HostError("block size must be above 0");
}

Engine::~Engine() { stop(); }

// Takes ownership. The returned reference stays good when the list grows or is sorted, since only
// the owning pointers move. Names must be unique because find() returns the first match.
Instance& Engine::add(std::unique_ptr<Instance> instance) {
    if (started_) throw HostError("cannot add \"" + instance->name() + "\": the patch is running");
    if (find(instance->name()) != nullptr) throw HostError("instance name \"" + instance->name() + "\" is used twice");
    instances_.push_back(std::move(instance));
    return *instances_.back();
}

Instance* Engine::find(const std::string& name) const {
    for (const auto& instance : instances_)
        if (instance->name() == name) return instance.get();
    return nullptr;
}

// Walks the wires downstream from `from`. The seen list stops an instance with several paths to it
// from being expanded twice. An instance reaches itself, so connect() also refuses a wire from an
// instance to its own input.
bool Engine::reaches(const Instance* from, const Instance* to) const {
    if (from == to) return true;
    std::vector<const Instance*> todo{from};
    std::vector<const Instance*> seen;
    while (!todo.empty()) {
        const Instance* at = todo.back();
        todo.pop_back();
        if (at == to) return true;
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
        seen.push_back(at);
        for (const Wire& wire : wires_)
            if (wire.from == at) todo.push_back(wire.to);
        if (at->section() != nullptr) todo.push_back(at->section());  // a voice's outputs reach the sums
    }
    return false;
}

void Engine::connect(Instance& from, int out_pin, Instance& to, int in_pin) {
    if (started_) throw HostError("cannot wire while the patch is running");
    // An input takes one wire, while an output may feed many.
    for (const Wire& wire : wires_)
        if (wire.to == &to && wire.in_pin == in_pin)
            throw HostError("input \"" + to.name() + "." + to.info().pins[static_cast<std::size_t>(in_pin)].name +
                            "\" is wired twice");
    // The new wire runs from -> to, so it closes a loop exactly when `to` already leads back to
    // `from`.
    if (reaches(&to, &from))
        throw HostError("wire \"" + from.name() + "." + from.info().pins[static_cast<std::size_t>(out_pin)].name +
                        "\" -> \"" + to.name() + "." + to.info().pins[static_cast<std::size_t>(in_pin)].name +
                        "\" closes a cycle");
    wires_.push_back({&from, out_pin, &to, in_pin});
    // An audio input reads the source's own buffer, with no copy, which is why the source has to
    // run earlier in the block. Other kinds arrive as events, so the input is only told that it is
    // wired.
    if (to.info().pins[static_cast<std::size_t>(in_pin)].kind == PinKind::kAudio)
        to.connectAudioInput(in_pin, from.audioBuffer(out_pin));
    else
        to.markConnected(in_pin);
}

// Upstream before downstream; among independent instances the order they were added in. An
// instance of a voice counts as upstream of its section, which runs it.
void Engine::sortByWiring() {
    std::map<const Instance*, std::size_t> index;
    for (std::size_t i = 0; i < instances_.size(); ++i) index[instances_[i].get()] = i;
    std::vector<std::vector<std::size_t>> downstream(instances_.size());
    std::vector<int> waiting(instances_.size(), 0);
    const auto edge = [&](const Instance* from, const Instance* to) {
        downstream[index.at(from)].push_back(index.at(to));
        // Counts wires, not distinct sources. Two wires between the same pair add 2 here and list
        // the target twice in downstream, so the count still comes down to 0.
        ++waiting[index.at(to)];
    };
    for (const Wire& wire : wires_) edge(wire.from, wire.to);
    for (const auto& instance : instances_)
        if (instance->section() != nullptr) edge(instance.get(), instance->section());
    // The first instance (as added) whose sources have all been placed, each time.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < instances_.size(); ++i)
        if (waiting[i] == 0) ready.push(i);
    std::vector<std::unique_ptr<Instance>> sorted;
    while (!ready.empty()) {
        const std::size_t next = ready.top();
        ready.pop();
        for (std::size_t to : downstream[next])
            if (--waiting[to] == 0) ready.push(to);
        sorted.push_back(std::move(instances_[next]));
    }
    if (sorted.size() != instances_.size()) throw HostError("the wiring has a cycle");  // connect() prevents this
    instances_ = std::move(sorted);
    schedule_.clear();
    std::vector<Instance*> order;
    for (const auto& instance : instances_) {
        order.push_back(instance.get());
        if (instance->section() == nullptr) schedule_.push_back(instance.get());
    }
    // Each section receives the whole order, including the voices' instances, which appear nowhere
    // in schedule_.
    for (const auto& instance : instances_)
        if (auto* section = dynamic_cast<VoiceSection*>(instance.get())) section->arrange(order);
}

// Later calls return at once, so run() can call it every time.
void Engine::start() {
    if (started_) return;
    sortByWiring();
    // Set before any instance starts, so that add() and connect() are already refused while the
    // instances are starting.
    started_ = true;
    DenormalsOff denormals_off;
    for (auto& instance : instances_) instance->start();
    // A separate pass, so that no panel is served until every instance has been started.
    for (auto& instance : instances_)
        if (instance->info().has_panel) with_panels_.push_back(instance.get());
    for (Instance* instance : with_panels_) instance->servicePanel();
}

void Engine::run(int64_t samples, const std::function<void(int64_t)>& on_block) {
    start();
    DenormalsOff denormals_off;
    while (samples > 0) {
        // The last block may be short: 1000 samples at a block size of 256 run as 256, 256, 256
        // and 232.
        const int count = static_cast<int>(std::min<int64_t>(samples, settings_.block_size));
        for (Instance* instance : schedule_) instance->runBlock(clock_, count);
        // Recorders run after the whole schedule and before the next block, when the buffers hold
        // this block's output. Only `count` samples are current.
        for (RecorderEntry& entry : recorders_) entry.recorder(entry.instance->audioBuffer(entry.pin), count);
        for (Instance* instance : with_panels_) instance->servicePanel();
        // During runBlock the clock is the position of the block's first sample; on_block gets the
        // position just after its last.
        clock_ += count;
        samples -= count;
        if (on_block) on_block(clock_);
    }
}

// Does nothing before start() or on a second call, so the destructor may follow an explicit
// stop(). The reverse order stops downstream instances before their sources.
void Engine::stop() {
    if (stopped_ || !started_) return;
    stopped_ = true;
    for (auto it = instances_.rbegin(); it != instances_.rend(); ++it) (*it)->stop();
}

std::span<float> Engine::newAudioBuffer() {
    constexpr std::size_t kBuffersPerChunk = 32;
    constexpr std::size_t kStagger = 64;  // floats: 256 bytes, also keeps 64-byte alignment
    // With a block of 1024 floats (4096 bytes) the stride is 1088 floats, or 4352 bytes.
    const std::size_t stride = static_cast<std::size_t>(settings_.block_size) + kStagger;
    // A full chunk is left in place and a new one added, because the spans handed out point into
    // it. Growing one array instead would leave them dangling.
    if (buffer_chunks_.empty() || buffers_in_chunk_ == kBuffersPerChunk) {
        // The extra kStagger leaves room for the alignment below, which moves the start by at most
        // 63 bytes. make_unique zeroes the array, so new buffers are silent.
        buffer_chunks_.push_back(std::make_unique<float[]>(stride * kBuffersPerChunk + kStagger));
        buffers_in_chunk_ = 0;
    }
    float* base = buffer_chunks_.back().get();
    // Rounds up to a multiple of 64: 0x1010 becomes 0x1040. Later buffers in the chunk keep that
    // alignment when the block size is a multiple of 16 floats.
    const auto aligned = (reinterpret_cast<std::uintptr_t>(base) + 63) & ~std::uintptr_t{63};
    float* start = reinterpret_cast<float*>(aligned) + stride * buffers_in_chunk_++;
    return {start, static_cast<std::size_t>(settings_.block_size)};
}

void Engine::route(Instance& from, int out_pin, const PinEvent& event) {
    for (const Wire& wire : wires_) {
        if (wire.from != &from || wire.out_pin != out_pin) continue;
        // Each target gets its own copy, since the pin number must change from the sender's to the
        // receiver's. Watchers get the event as it was sent.
        PinEvent copy = event;
        copy.pin = wire.in_pin;
        wire.to->post(std::move(copy));
    }
    for (WatcherEntry& entry : watchers_)
        if (entry.instance == &from && entry.pin == out_pin) entry.watcher(event);
}

void Engine::watch(Instance& instance, int out_pin, Watcher watcher) {
    watchers_.push_back({&instance, out_pin, std::move(watcher)});
}

// run() passes the recorder a pointer to the output's own buffer, so samples needed later must be
// copied during the call. The pin has to be an audio output.
void Engine::record(Instance& instance, int out_pin, Recorder recorder) {
    recorders_.push_back({&instance, out_pin, std::move(recorder)});
}

std::string Engine::resolvePath(const std::string& name) const {
    // Absolute names return untouched, backslashes included. Otherwise "kits\a.wav" under the root
    // "/data" becomes "/data/kits/a.wav".
    if (!name.empty() && name.front() == '/') return name;
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (settings_.data_root.empty()) return relative;
    std::string root = settings_.data_root.string();
    if (root.back() != '/') root += '/';
    return root + relative;
}

std::string Engine::resolveForModule(const std::string& instance, const std::string& name) {
    std::string full = resolvePath(name);
    std::error_code error;
    // The error_code form keeps a failed lookup from throwing. insert().second is true only the
    // first time, so a missing path is reported once, even if other instances ask for it. The path
    // is returned either way.
    if (!std::filesystem::exists(full, error) && missing_paths_.insert(full).second)
        warn("instance \"" + instance + "\" asked for \"" + name + "\", which resolves to no file: tried \"" + full +
             "\"");
    return full;
}

void Engine::warn(const std::string& text) {
    // Stored before the listener is called, so the warning is kept even if the listener throws.
    warnings_.push_back(text);
    if (on_warning_) on_warning_(text);
}

}  // namespace vorlane::host
