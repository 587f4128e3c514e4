#pragma once
// "Vorlane Synth" run by lilv as a host runs it: a MIDI sequence of atoms built for each run
// call from a list of timed messages, the stereo output gathered, controls at their defaults.
// Its worker runs what a run scheduled right after that run, and hands the responses over
// before the next one, as a host's worker thread would between two runs.
#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <lv2/worker/worker.h>

#include <array>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

#include "tests/lv2/lilv_rig.h"

namespace vorlane::test::lv2 {

inline constexpr const char* kSynthUri = "urn:vorlane:lv2:synth";

struct Message {
    int64_t at;  // sample
    std::array<uint8_t, 3> bytes;
    std::vector<uint8_t> sysex = {};  // when not empty: sent in place of `bytes`
};

// A system-exclusive message of `count` bytes, F0 … F7.
inline std::vector<uint8_t> sysex(std::size_t count) {
    std::vector<uint8_t> bytes(count, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// The synth run by lilv with a MIDI sequence built per run call, as a host does.
class SynthRun {
public:
    SynthRun(World& world, double rate, int block) : block_(block) {
        const LilvPlugin* plugin = world.plugin(kSynthUri);
        int32_t max_block = block;
        LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, map_.map(LV2_BUF_SIZE__maxBlockLength),
                                         sizeof(int32_t), map_.map(LV2_ATOM__Int), &max_block},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        const LV2_Feature options_feature{LV2_OPTIONS__options, options};
        const LV2_Feature schedule_feature{LV2_WORKER__schedule, &schedule_};
        const LV2_Feature* features[] = {map_.feature(), &options_feature, &schedule_feature, nullptr};
        instance_ = lilv_plugin_instantiate(plugin, rate, features);
        if (instance_ == nullptr) throw std::runtime_error("cannot instantiate the synth");
        worker_ = static_cast<const LV2_Worker_Interface*>(
            lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        controls_.assign(ports, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, controls_.data());
        left_.assign(static_cast<std::size_t>(block), 0.0f);
        right_.assign(static_cast<std::size_t>(block), 0.0f);
        for (uint32_t i = 0; i < ports; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            symbols_[symbol] = i;
            if (symbol == "midi_in")
                lilv_instance_connect_port(instance_, i, sequence_.data());
            else if (symbol == "out_left")
                lilv_instance_connect_port(instance_, i, left_.data());
            else if (symbol == "out_right")
                lilv_instance_connect_port(instance_, i, right_.data());
            else if (symbol == "notify")
                lilv_instance_connect_port(instance_, i, notify_.data());
            else
                lilv_instance_connect_port(instance_, i, &controls_[i]);
        }
        lilv_instance_activate(instance_);
    }
    ~SynthRun() {
        lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
    SynthRun(const SynthRun&) = delete;
    SynthRun& operator=(const SynthRun&) = delete;

    float& control(const std::string& symbol) { return controls_[symbols_.at(symbol)]; }
    // The outputs of the last run call.
    const std::vector<float>& left() const { return left_; }
    void reactivate() {
        lilv_instance_deactivate(instance_);
        lilv_instance_activate(instance_);
    }

    // Plays `samples` samples; before the run that starts at block `b`, `before(b)` may change
    // controls. Returns left and right.
    template <typename BeforeBlock>
    std::pair<std::vector<float>, std::vector<float>> play(const std::vector<Message>& messages, int64_t samples,
                                                           BeforeBlock before) {
        std::vector<float> left, right;
        auto next = messages.begin();
        for (int64_t start = 0, b = 0; start < samples; start += block_, ++b) {
            const auto count = static_cast<uint32_t>(std::min<int64_t>(block_, samples - start));
            before(b);
            next = fillSequence(next, messages.end(), start, count);
            clearNotify();
            lilv_instance_run(instance_, count);
            serviceWorker();
            left.insert(left.end(), left_.begin(), left_.begin() + count);
            right.insert(right.end(), right_.begin(), right_.begin() + count);
        }
        return {left, right};
    }

    // One run call with an empty MIDI sequence; the output stays in the port buffers.
    void runSilently(uint32_t count) { runWith({}, count); }

    // One run call carrying `messages` (their times counted from this run's first sample);
    // the output stays in the port buffers, so the call itself allocates nothing.
    void runWith(std::span<const Message> messages, uint32_t count) {
        fillSequence(messages.begin(), messages.end(), 0, count);
        clearNotify();
        lilv_instance_run(instance_, count);
        serviceWorker();
    }

    // One run call without the worker's turn after it (serviceWorker() then gives it).
    void runAlone(std::span<const Message> messages, uint32_t count) {
        fillSequence(messages.begin(), messages.end(), 0, count);
        clearNotify();
        lilv_instance_run(instance_, count);
    }
    // What the runs scheduled, done; then the responses handed over.
    void serviceWorker() {
        if (worker_ == nullptr) return;
        LV2_Handle handle = lilv_instance_get_handle(instance_);
        for (std::size_t i = 0; i < scheduled_.count; ++i)
            worker_->work(handle, respond, this, scheduled_.slots[i].size, scheduled_.slots[i].data.data());
        scheduled_.count = 0;
        for (std::size_t i = 0; i < responses_.count; ++i)
            worker_->work_response(handle, responses_.slots[i].size, responses_.slots[i].data.data());
        responses_.count = 0;
    }

    // Every port's value by symbol (a preset's, for instance).
    void setPort(const std::string& symbol, float value) { controls_[symbols_.at(symbol)] = value; }

    // What the last run call wrote to the panel's notify port.
    const LV2_Atom_Sequence& notify() const { return *reinterpret_cast<const LV2_Atom_Sequence*>(notify_.data()); }
    LV2_URID map(const char* uri) { return map_.map(uri); }

private:
    // Fixed room, so that scheduling from run allocates nothing.
    struct Slot {
        uint32_t size = 0;
        std::array<uint8_t, 64> data{};
    };
    struct Queue {
        std::array<Slot, 16> slots;
        std::size_t count = 0;
        LV2_Worker_Status push(uint32_t size, const void* data) {
            if (count == slots.size() || size > slots[0].data.size()) return LV2_WORKER_ERR_NO_SPACE;
            slots[count].size = size;
            std::memcpy(slots[count].data.data(), data, size);
            ++count;
            return LV2_WORKER_SUCCESS;
        }
    };
    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
        return static_cast<SynthRun*>(handle)->scheduled_.push(size, data);
    }
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
        return static_cast<SynthRun*>(handle)->responses_.push(size, data);
    }
    // As a host does before each run: the whole buffer offered to the plug-in.
    void clearNotify() {
        auto* port = reinterpret_cast<LV2_Atom*>(notify_.data());
        port->type = chunk_type_;
        port->size = kNotifyBytes - sizeof(LV2_Atom);
    }

    // Writes the messages due before `start + count` into the sequence port; returns the first
    // message left for a later run.
    template <typename Iterator>
    Iterator fillSequence(Iterator next, Iterator end, int64_t start, uint32_t count) {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(sequence_.data());
        sequence->atom.type = sequence_type_;
        lv2_atom_sequence_clear(sequence);
        for (; next != end && next->at < start + count; ++next) {
            if (!next->sysex.empty()) {
                appendLong(sequence, next->at - start, next->sysex);
                continue;
            }
            struct {
                LV2_Atom_Event event;
                uint8_t bytes[8];
            } midi{};
            midi.event.time.frames = next->at - start;
            midi.event.body.type = midi_type_;
            midi.event.body.size = 3;
            std::copy(next->bytes.begin(), next->bytes.end(), midi.bytes);
            lv2_atom_sequence_append_event(sequence, kSequenceBytes, &midi.event);
        }
        return next;
    }

    // A system-exclusive message, built in room kept for it so that a run allocates nothing.
    void appendLong(LV2_Atom_Sequence* sequence, int64_t frame, const std::vector<uint8_t>& bytes) {
        if (bytes.size() > kLongestSysex) throw std::runtime_error("a test sysex of at most 8192 bytes");
        auto* event = reinterpret_cast<LV2_Atom_Event*>(long_event_.data());
        event->time.frames = frame;
        event->body.type = midi_type_;
        event->body.size = static_cast<uint32_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(event + 1));
        lv2_atom_sequence_append_event(sequence, kSequenceBytes, event);
    }

    static constexpr std::size_t kLongestSysex = 8192;
    std::array<uint64_t, (sizeof(LV2_Atom_Event) + kLongestSysex) / 8 + 1> long_event_{};
    static constexpr uint32_t kSequenceBytes = 262144;  // room for 10000 messages in one run
    int block_;
    UridMap map_;
    const LV2_URID sequence_type_ = map_.map(LV2_ATOM__Sequence);  // mapped once: a run maps nothing
    const LV2_URID midi_type_ = map_.map(LV2_MIDI__MidiEvent);
    LilvInstance* instance_ = nullptr;
    LV2_Worker_Schedule schedule_{this, schedule};
    const LV2_Worker_Interface* worker_ = nullptr;
    Queue scheduled_;
    Queue responses_;
    std::array<uint64_t, kSequenceBytes / 8> sequence_{};  // 8-byte aligned, as atoms need
    static constexpr uint32_t kNotifyBytes = 16384;
    const LV2_URID chunk_type_ = map_.map(LV2_ATOM__Chunk);
    std::array<uint64_t, kNotifyBytes / 8> notify_{};
    std::vector<float> controls_;
    std::vector<float> left_, right_;
    std::map<std::string, uint32_t> symbols_;
};

}  // namespace vorlane::test::lv2
