#pragma once
// A small LV2 host for long and concurrent runs of the bundle's plug-ins. lilv loads the bundle
// and describes each plug-in (ports, ranges, presets, extensions) once, on the main thread; a
// keeper instance of each holds the binary loaded, so instances made and freed on any thread
// go straight through the plug-in's descriptor (lilv's world is not meant for several threads).
// Each instance has its port buffers, the host features (URID map and unmap, log, maximum block
// length, worker schedule) and, when the plug-in has a worker, a worker thread of its own fed
// through queues that take no lock and allocate nothing on the audio thread.
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/message_ring.h"

namespace vorlane::test::soak {

// URIs to numbers and back, one table for every instance and thread, as one host keeps.
class UridTable {
public:
    UridTable();
    UridTable(const UridTable&) = delete;
    UridTable& operator=(const UridTable&) = delete;
    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID id);
    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }

private:
    std::mutex mutex_;
    std::map<std::string, LV2_URID> ids_;
    std::vector<std::unique_ptr<std::string>> uris_;  // stable addresses for unmap
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

// What the plug-ins log, kept until the caller takes it.
class LogSink {
public:
    explicit LogSink(UridTable& uris);
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;
    LV2_Log_Log* feature() { return &log_; }
    std::vector<std::string> take();  // each "error: text" or "warning: text"

private:
    static int print(LV2_Log_Handle handle, LV2_URID type, const char* format, ...);
    static int printList(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list arguments);
    LV2_URID error_;
    std::mutex mutex_;
    std::vector<std::string> messages_;
    LV2_Log_Log log_;
};

struct ControlPortInfo {
    uint32_t index = 0;
    std::string symbol;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float default_value = 0.0f;
    bool integer = false;
    bool toggled = false;
};

// A plug-in as the bundle describes it.
struct PluginInfo {
    std::string uri;
    std::string bundle_path;  // with its trailing slash, as instantiate gets it
    const LV2_Descriptor* descriptor = nullptr;
    uint32_t port_count = 0;
    std::vector<uint32_t> audio_in, audio_out, control_out;
    std::vector<ControlPortInfo> controls;
    std::optional<uint32_t> atom_in, atom_out;
    bool takes_midi = false;
    bool has_patch_file = false;  // a patch:writable path set through the atom input
    bool has_worker = false;
    std::vector<std::string> presets;  // preset URIs
    bool instrument() const { return takes_midi; }
};

// The bundle through lilv: every plug-in described, a keeper instance of each.
class Bundle {
public:
    explicit Bundle(const std::string& folder);
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::vector<PluginInfo>& plugins() const { return plugins_; }
    UridTable& uris() { return uris_; }
    LogSink& log() { return log_; }
    LilvWorld* world() const { return world_; }
    // A preset's port values, by symbol; loaded through lilv on first use (main thread only).
    const std::map<std::string, float>& presetValues(const std::string& preset_uri);

private:
    LilvWorld* world_;
    UridTable uris_;
    LogSink log_;
    LV2_Worker_Schedule no_worker_;
    std::vector<PluginInfo> plugins_;
    std::vector<LilvInstance*> keepers_;
    std::map<std::string, std::map<std::string, float>> preset_values_;
};

using test::MessageRing;

// One instance. The audio-thread calls (beginEvents, add…, run, deliverResponses) come from one
// thread at a time; the worker runs on its own thread.
class HostedPlugin {
public:
    // Throws when the plug-in does not instantiate.
    HostedPlugin(const PluginInfo& info, UridTable& uris, LogSink& log, double rate, int max_block);
    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    const PluginInfo& info() const { return info_; }
    double rate() const { return rate_; }
    int maxBlock() const { return max_block_; }
    LV2_Handle handle() const { return handle_; }

    void activate();
    void deactivate();  // lets the worker finish first and hands its answers over
    bool active() const { return active_; }

    float* audioIn(std::size_t i) { return buffers_[info_.audio_in[i]].data(); }
    const float* audioOut(std::size_t i) const { return buffers_[info_.audio_out[i]].data(); }
    float& control(std::size_t i) { return values_[info_.controls[i].index]; }
    void setControl(const std::string& symbol, float value);

    // The atom input of the next run: cleared, then events in time order.
    void beginEvents();
    bool addMidi(uint32_t frame, const uint8_t* bytes, uint32_t size);
    bool addPatchSet(const std::string& path);

    // The run itself, and after it the worker's answers, as a host's audio thread does both.
    void run(uint32_t samples);
    // How many patch:Set messages of the file property the last run sent on its atom output:
    // the player says so after each handover.
    int fileNotices() const;
    void deliverResponses();
    // Waits until the worker did all it was given, then hands its answers over.
    void settleWorker();

private:
    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data);
    void workLoop();

    static constexpr uint32_t kAtomInBytes = 65536;
    static constexpr uint32_t kAtomOutBytes = 32768;

    const PluginInfo& info_;
    UridTable& uris_;
    double rate_;
    int32_t max_block_;
    LV2_URID sequence_type_, chunk_type_, midi_type_;
    LV2_URID patch_set_, patch_property_, patch_value_, atom_path_, file_property_, object_type_, urid_type_;
    LV2_Options_Option options_[2]{};
    LV2_Worker_Schedule schedule_{this, schedule};
    std::array<LV2_Feature, 5> features_{};
    LV2_Handle handle_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
    bool active_ = false;

    std::vector<std::vector<float>> buffers_;   // audio ports
    std::vector<float> values_;                 // control ports
    std::vector<uint64_t> atom_in_, atom_out_;  // 8-byte aligned, as atoms need

    std::unique_ptr<MessageRing> requests_ = std::make_unique<MessageRing>();
    std::unique_ptr<MessageRing> responses_ = std::make_unique<MessageRing>();
    std::counting_semaphore<> wake_{0};
    std::atomic<long> scheduled_{0};
    std::atomic<long> done_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace vorlane::test::soak
