/*
 * Runs a patch player the way a host with a worker thread would, and gives tests its audio, log,
 * state and reported properties. Each run forges the control sequence, calls the plug-in, hands
 * over finished worker responses and then parses the notify port. Work goes from schedule()
 * through one ring to workLoop() on the worker thread, and answers come back through a second ring
 * to deliverResponses() on the caller's thread. Since the worker keeps its own pace, a test that
 * needs its result calls settle() before looking.
 */
#pragma once
// A small LV2 host for "Vorlane Patch", run through lilv as real hosts run it: URID map and
// unmap, the log (messages kept), the maximum block length, and a worker on its own thread fed
// through a queue that takes no lock and allocates nothing on the audio thread, its responses
// handed back on the audio thread after a run. The control port carries MIDI and patch
// messages, the notify port's patch:Set messages are read back after each run. Runs and
// responses are watched by the audio-thread interposers linked into the test program.
// The atom forge keeps the address of the caller's frame until the frame is popped, which GCC
// takes for a dangling pointer.
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/log/log.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/engine/audio_thread_watch.h"
#include "tests/lv2/lilv_rig.h"
#include "tests/support/message_ring.h"

namespace vorlane::test::lv2 {

inline constexpr const char* kPlayerUri = "urn:vorlane:lv2:patch";
inline constexpr const char* kPlayerFxUri = "urn:vorlane:lv2:patch-fx";
inline constexpr const char* kFileProperty = "urn:vorlane:lv2:patch#file";

// URIs to numbers and back; the log feature as well, keeping every message.
class HostFeatures {
public:
    // The features hold addresses of members of this object, which is why it can't be copied.
    HostFeatures() { features_ = {{{LV2_URID__map, &map_}, {LV2_URID__unmap, &unmap_}, {LV2_LOG__log, &log_}}}; }
    HostFeatures(const HostFeatures&) = delete;
    HostFeatures& operator=(const HostFeatures&) = delete;

    // The lock is needed because plug-in code runs both on the caller's thread and on the
    // worker's, and either may map, unmap or log.
    LV2_URID map(const char* uri) {
        const std::lock_guard lock(mutex_);
        // The number is the URI's place in uris_ plus one: the first gets 1 and sits at index 0.
        // Only a new URI is appended, which keeps the map and the list in step.
        auto [at, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
        if (added) uris_.push_back(uri);
        return at->second;
    }
    const char* unmap(LV2_URID id) {
        const std::lock_guard lock(mutex_);
        // Null for 0 and for numbers not given out yet; otherwise id 1 reads index 0.
        return id >= 1 && id <= uris_.size() ? uris_[id - 1].c_str() : nullptr;
    }
    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }
    // Messages logged so far, each "error: text" or "warning: text".
    std::vector<std::string> messages() {
        const std::lock_guard lock(mutex_);
        return messages_;
    }
    const LV2_Feature* feature(std::size_t i) const { return &features_[i]; }
    static constexpr std::size_t kCount = 3;

private:
    static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri) {
        return static_cast<HostFeatures*>(handle)->map(uri);
    }
    static const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID id) {
        return static_cast<HostFeatures*>(handle)->unmap(id);
    }
    // The variadic form of the log only packs its arguments and passes them to logv, so both entry
    // points store messages alike.
    static int logCallback(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int written = logv(handle, type, format, arguments);
        va_end(arguments);
        return written;
    }
    static int logv(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list arguments) {
        auto& self = *static_cast<HostFeatures*>(handle);
        char text[4096];
        // Text beyond 4095 characters is cut to fit the buffer, while the returned count is the
        // full length, as vsnprintf reports it.
        const int written = std::vsnprintf(text, sizeof text, format, arguments);
        // map() takes the same mutex, which is not recursive, so the kind has to be found before
        // the lock below; the other order would deadlock. Any type but the error one is filed as a
        // warning.
        std::string kind = type == self.map(LV2_LOG__Error) ? "error: " : "warning: ";
        const std::lock_guard lock(self.mutex_);
        self.messages_.push_back(kind + text);
        return written;
    }

    std::mutex mutex_;
    std::map<std::string, LV2_URID> ids_;
    std::vector<std::string> uris_;
    std::vector<std::string> messages_;
    LV2_URID_Map map_{this, mapCallback};
    LV2_URID_Unmap unmap_{this, unmapCallback};
    LV2_Log_Log log_{this, logCallback, logv};
    std::array<LV2_Feature, kCount> features_;
};

using test::MessageRing;

// One event for a run. Without sysex all three bytes are sent, whatever the status byte.
struct Midi {
    int64_t frame;  // in the run
    std::array<uint8_t, 3> bytes;
    std::vector<uint8_t> sysex = {};  // when not empty: sent in place of `bytes`
};

// Owns the instance, its port memory and the worker thread. Calls to run(), settle(), play(),
// save() and restore() belong on one thread, which plays the audio thread's part; the worker
// touches only the rings, the counters and the plug-in's work().
class Player {
public:
    Player(World& world, const char* uri, double rate, int block) : block_(block) {
        plugin_ = world.plugin(uri);
        max_block_ = block;
        options_[0] = {
            LV2_OPTIONS_INSTANCE,         0,          features_.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
            features_.map(LV2_ATOM__Int), &max_block_};
        options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        options_feature_ = {LV2_OPTIONS__options, options_};
        schedule_feature_ = {LV2_WORKER__schedule, &schedule_};
        const LV2_Feature* features[] = {features_.feature(0), features_.feature(1), features_.feature(2),
                                         &options_feature_,    &schedule_feature_,   nullptr};
        instance_ = lilv_plugin_instantiate(plugin_, rate, features);
        if (instance_ == nullptr) throw std::runtime_error(std::string("cannot instantiate ") + uri);
        // The worker interface is asked of the instance, so this has to wait until instantiation
        // has succeeded.
        worker_ = static_cast<const LV2_Worker_Interface*>(
            lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
        left_.assign(static_cast<std::size_t>(block), 0.0f);
        right_.assign(static_cast<std::size_t>(block), 0.0f);
        in_left_.assign(static_cast<std::size_t>(block), 0.0f);
        in_right_.assign(static_cast<std::size_t>(block), 0.0f);
        // Ports are connected by fixed index: 0 control, 1 notify, 2 and 3 audio out, 4 to 19 the
        // sixteen macros. A change to the port order in the plug-in has to be made here too.
        lilv_instance_connect_port(instance_, 0, control_.data());
        lilv_instance_connect_port(instance_, 1, notify_.data());
        lilv_instance_connect_port(instance_, 2, left_.data());
        lilv_instance_connect_port(instance_, 3, right_.data());
        for (uint32_t m = 0; m < macros_.size(); ++m) lilv_instance_connect_port(instance_, 4 + m, &macros_[m]);
        // Only a plug-in with more than 20 ports has the audio inputs, at 20 and 21.
        if (lilv_plugin_get_num_ports(plugin_) > 20) {
            lilv_instance_connect_port(instance_, 20, in_left_.data());
            lilv_instance_connect_port(instance_, 21, in_right_.data());
        }
        initForge();
        lilv_instance_activate(instance_);
        // Started last, when the instance and worker_ are set, since workLoop() uses both. Work
        // scheduled during construction waits in the ring until then.
        thread_ = std::thread([this] { workLoop(); });
    }
    ~Player() {
        // The flag is set before the release, so the woken worker sees it and leaves; requests
        // still queued are dropped. The join comes before the instance is freed because work() may
        // still be running in it.
        stopping_ = true;
        requests_.release();
        thread_.join();
        lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    HostFeatures& features() { return features_; }
    // Macros count from 1 to 16: macro(1) is element 0, connected to port 4.
    float& macro(int number) { return macros_[static_cast<std::size_t>(number - 1)]; }
    // The caller fills the input buffers before a run; they are not cleared afterwards, so the
    // same samples are heard again until overwritten.
    float* inLeft() { return in_left_.data(); }
    float* inRight() { return in_right_.data(); }
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }
    // What the notify port said so far: property URI to the last value sent.
    const std::map<std::string, std::string>& reported() const { return reported_; }
    // The notify port as the last run left it, and the URIs it speaks in.
    const LV2_Atom_Sequence& notify() const { return *reinterpret_cast<const LV2_Atom_Sequence*>(notify_.data()); }
    LV2_URID map(const char* uri) { return features_.map(uri); }

    // The next run carries a patch:Set of the file (or a patch:Get).
    void setPatch(const std::string& path) { pending_set_ = path; }
    void getPatch() { pending_get_ = true; }

    // One run of `count` samples carrying `midi`, then the worker's responses, all watched.
    void run(uint32_t count, const std::vector<Midi>& midi = {}) {
        // Building the control sequence locks and may allocate, as does readNotify(), so both stay
        // outside the watched scope below.
        fillControl(midi, count);
        auto* notify = reinterpret_cast<LV2_Atom_Sequence*>(notify_.data());
        notify->atom.type = 0;
        // On entry an output atom port's size tells the plug-in how much room its body has. It has
        // to be set again before each run, because the plug-in replaces it with the size it wrote;
        // type 0 marks the port as not yet written.
        notify->atom.size = kNotifyBytes - sizeof(LV2_Atom);
        {
            const host::audio_thread::ProcessCall watched;
            lilv_instance_run(instance_, count);
            deliverResponses();
        }
        readNotify();
    }
    // Waits until the worker has done everything scheduled, then hands its responses over as
    // the audio thread does after its next run.
    void settle() {
        while (done_.load() != scheduled_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Equal counters mean each accepted request has been worked through, and as respond() is
        // called inside work(), its responses are already in the ring.
        const host::audio_thread::ProcessCall watched;
        deliverResponses();
    }

    // Plays `samples` samples in runs of the block length, each MIDI message at its sample;
    // returns left and right.
    std::pair<std::vector<float>, std::vector<float>> play(const std::vector<std::pair<int64_t, Midi>>& midi,
                                                           int64_t samples) {
        std::vector<float> left, right;
        auto next = midi.begin();
        for (int64_t start = 0; start < samples; start += block_) {
            const auto count = static_cast<uint32_t>(std::min<int64_t>(block_, samples - start));
            std::vector<Midi> now;
            // `midi` must be sorted by sample, as the list is walked once. The position in the
            // pair counts and the frame inside the Midi is replaced: with blocks of 64, a message
            // at 100 goes into the second run at frame 100 - 64 = 36. Messages at or after
            // `samples` are not sent.
            for (; next != midi.end() && next->first < start + count; ++next)
                now.push_back({next->first - start, next->second.bytes, next->second.sysex});
            run(count, now);
            // The last run may be shorter than the block, so only its `count` samples are taken;
            // the rest of the buffer is left over from earlier.
            left.insert(left.end(), left_.begin(), left_.begin() + count);
            right.insert(right.end(), right_.begin(), right_.begin() + count);
        }
        return {left, right};
    }

    // State through lilv, which offers state:mapPath and state:makePath into `folder`.
    void save(const std::filesystem::path& folder, World& world) {
        // No function for reading port values is passed, so the state holds what the plug-in
        // itself stores and not the macro values.
        LilvState* state = lilv_state_new_from_instance(plugin_, instance_, features_.mapFeature(), nullptr, nullptr,
                                                        nullptr, folder.c_str(), nullptr, nullptr,
                                                        LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
        if (state == nullptr) throw std::runtime_error("no state");
        const int failed = lilv_state_save(world.get(), features_.mapFeature(), features_.unmapFeature(), state,
                                           nullptr, folder.c_str(), "state.ttl");
        // Freed before the check, so the throw below does not leak the state.
        lilv_state_free(state);
        if (failed != 0) throw std::runtime_error("the state was not saved");
    }
    void restore(const std::filesystem::path& folder, World& world) {
        LilvState* state =
            lilv_state_new_from_file(world.get(), features_.mapFeature(), nullptr, (folder / "state.ttl").c_str());
        if (state == nullptr) throw std::runtime_error("no state in " + folder.string());
        // With no function for setting port values the macros stay as the test left them. The call
        // goes straight into the instance, so it must not overlap a run.
        lilv_state_restore(state, instance_, nullptr, nullptr, 0, nullptr);
        lilv_state_free(state);
    }

private:
    // Sizes in bytes; the buffers are arrays of 64-bit words because atoms must be aligned to 8
    // bytes, so 16384 bytes make 2048 words.
    static constexpr uint32_t kControlBytes = 16384;
    static constexpr uint32_t kNotifyBytes = 32768;

    void initForge() { lv2_atom_forge_init(&forge_, features_.mapFeature()); }

    void fillControl(const std::vector<Midi>& midi, uint32_t count) {
        // Points the forge back at the start of the buffer, so each run's sequence replaces the
        // last one.
        lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(control_.data()), kControlBytes);
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head(&forge_, &sequence, 0);
        if (!pending_set_.empty() || pending_get_) {
            // The patch message is written first and at frame 0, which keeps the events in time
            // order ahead of any MIDI.
            lv2_atom_forge_frame_time(&forge_, 0);
            LV2_Atom_Forge_Frame object;
            // A waiting Get goes before a waiting Set, and both are cleared below, so a test that
            // wants both needs a run between them.
            if (pending_get_) {
                lv2_atom_forge_object(&forge_, &object, 0, features_.map(LV2_PATCH__Get));
            } else {
                lv2_atom_forge_object(&forge_, &object, 0, features_.map(LV2_PATCH__Set));
                lv2_atom_forge_key(&forge_, features_.map(LV2_PATCH__property));
                lv2_atom_forge_urid(&forge_, features_.map(kFileProperty));
                lv2_atom_forge_key(&forge_, features_.map(LV2_PATCH__value));
                lv2_atom_forge_path(&forge_, pending_set_.c_str(), static_cast<uint32_t>(pending_set_.size()));
            }
            // Closes the object before the next event; while its frame is open, whatever is forged
            // is added to the object's size.
            lv2_atom_forge_pop(&forge_, &object);
            pending_set_.clear();
            pending_get_ = false;
        }
        for (const Midi& message : midi) {
            // Frames count from the start of the run, so with a count of 64 the last valid one is
            // 63. The messages are expected in rising order, as they are written as they come.
            if (message.frame >= count) throw std::runtime_error("a MIDI message beyond the run");
            lv2_atom_forge_frame_time(&forge_, message.frame);
            if (!message.sysex.empty()) {
                const auto size = static_cast<uint32_t>(message.sysex.size());
                // The header states the true size and the write pads the body to 8 bytes. A
                // three-byte message thus takes 8 bytes of time stamp, 8 of header and 8 of padded
                // body, 24 in all.
                lv2_atom_forge_atom(&forge_, size, features_.map(LV2_MIDI__MidiEvent));
                lv2_atom_forge_write(&forge_, message.sysex.data(), size);
                continue;
            }
            lv2_atom_forge_atom(&forge_, 3, features_.map(LV2_MIDI__MidiEvent));
            lv2_atom_forge_write(&forge_, message.bytes.data(), 3);
        }
        lv2_atom_forge_pop(&forge_, &sequence);
    }

    void readNotify() {
        const auto* notify = reinterpret_cast<const LV2_Atom_Sequence*>(notify_.data());
        // Type 0, set before the run, is still there if the plug-in wrote nothing, and then there
        // is nothing to read.
        if (notify->atom.type != features_.map(LV2_ATOM__Sequence)) return;
        LV2_ATOM_SEQUENCE_FOREACH(notify, event) {
            const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
            if (object->body.otype != features_.map(LV2_PATCH__Set)) continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get(object, features_.map(LV2_PATCH__property), &property, features_.map(LV2_PATCH__value),
                                &value, 0);
            if (property == nullptr || value == nullptr) continue;
            const char* name = features_.unmap(reinterpret_cast<const LV2_Atom_URID*>(property)->body);
            // Copied as text, since the buffer is reused by the next run. A later message for the
            // same property replaces the earlier value.
            reported_[name] = static_cast<const char*>(LV2_ATOM_BODY_CONST(value));
        }
    }

    void deliverResponses() {
        // Takes responses until the ring reports none left, calling the plug-in on the thread that
        // runs the audio, as LV2 asks for work_response.
        while (responses_.pop([this](uint32_t size, const void* data) {
            worker_->work_response(lilv_instance_get_handle(instance_), size, data);
        })) {}
    }

    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
        auto& self = *static_cast<Player*>(handle);
        // A full ring is reported to the plug-in and not counted, so settle() does not wait for a
        // request that was not queued.
        if (!self.requests_ring_.push(size, data)) return LV2_WORKER_ERR_NO_SPACE;
        // Counted after the push and before the release, so the worker finds the message when it
        // wakes and done_ can't overtake scheduled_.
        ++self.scheduled_;
        self.requests_.release();
        return LV2_WORKER_SUCCESS;
    }
    // Called by the plug-in from within work(), so it runs on the worker thread and only queues
    // the data for the other side.
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
        return static_cast<Player*>(handle)->responses_.push(size, data) ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
    }
    void workLoop() {
        for (;;) {
            // One permit stands for one queued request, so the thread sleeps while there is
            // nothing to do and takes one message per wake.
            requests_.acquire();
            if (stopping_) return;
            requests_ring_.pop([this](uint32_t size, const void* data) {
                worker_->work(lilv_instance_get_handle(instance_), respond, this, size, data);
            });
            // Raised only after work() has returned, which is what lets settle() count on the
            // responses being queued.
            ++done_;
        }
    }

    int block_;
    HostFeatures features_;
    const LilvPlugin* plugin_ = nullptr;
    int32_t max_block_ = 0;
    LV2_Options_Option options_[2]{};
    LV2_Feature options_feature_{};
    LV2_Worker_Schedule schedule_{this, schedule};
    LV2_Feature schedule_feature_{};
    LilvInstance* instance_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
    LV2_Atom_Forge forge_{};
    std::array<uint64_t, kControlBytes / 8> control_{};
    std::array<uint64_t, kNotifyBytes / 8> notify_{};
    std::vector<float> left_, right_, in_left_, in_right_;
    // Macros start at 0, not at the defaults the plug-in declares, so a test sets those it cares
    // about.
    std::array<float, 16> macros_{};
    std::string pending_set_;
    bool pending_get_ = false;
    std::map<std::string, std::string> reported_;

    // Each ring lives on the heap behind a reference; the owning pointer has to be declared before
    // the reference that is bound to it.
    std::unique_ptr<MessageRing> ring_storage_ = std::make_unique<MessageRing>();
    MessageRing& requests_ring_ = *ring_storage_;
    std::unique_ptr<MessageRing> response_storage_ = std::make_unique<MessageRing>();
    MessageRing& responses_ = *response_storage_;
    std::counting_semaphore<> requests_{0};
    std::atomic<long> scheduled_{0};
    std::atomic<long> done_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace vorlane::test::lv2
