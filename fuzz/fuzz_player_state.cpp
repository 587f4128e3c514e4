// A saved state of "Vorlane Patch" restored, through the real LV2 binary (vorlane_lv2.so) as a
// host drives it: the state names a patch file, which the restore reads (the patch, its voice
// section and its "lv2" object: MIDI input, outputs, audio inputs, macros), builds into an
// engine with the real plug-ins and checks; the next run takes the engine over with a short
// crossfade from the one before it, which the worker then frees.
//
// Input: one byte of flags (bits 0-1 what the state holds for the file property: 0 the patch's
// path, 1 nothing, 2 a value of another type, 3 the path without its closing NUL; bit 2 the
// host offers state:mapPath and the state holds the path relative to the scratch folder; bit 3
// the effect "Vorlane Patch FX" in place of the instrument), three bytes of MIDI sent to the
// next run, one byte for the macro ports' value (byte / 255), then the patch file.
//
// A refused patch is logged and the restore answers an error; what plays keeps playing. A crash
// or a sanitizer report is a fault.
//
// Speed: one instance of each plug-in serves every input, at 1 kHz with blocks of 16 samples
// (the crossfade is then 10 samples), over a scratch folder in memory.
#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/resident_plugins.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSampleRate = 1000.0;
constexpr int32_t kBlock = 16;
constexpr uint32_t kRunLength = 32;  // past the crossfade, so the engine before is freed
constexpr int kMacroCount = 16;
constexpr uint32_t kControlPort = 0;
constexpr uint32_t kNotifyPort = 1;
constexpr uint32_t kLeftPort = 2;
constexpr uint32_t kRightPort = 3;
constexpr uint32_t kFirstMacro = 4;
constexpr uint32_t kLeftInPort = kFirstMacro + kMacroCount;
constexpr uint32_t kRightInPort = kLeftInPort + 1;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "player_state: %s\n", what.c_str());
    std::abort();
}

// The host's side: URIDs, a worker that does its work at once (as hosts do when they render
// offline), the largest block, and the state's path mapping onto the scratch folder.
class FuzzHost {
public:
    explicit FuzzHost(fs::path folder) : folder_(std::move(folder)) {
        map_ = {this,
                [](LV2_URID_Map_Handle handle, const char* uri) { return static_cast<FuzzHost*>(handle)->map(uri); }};
        schedule_ = {this, [](LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
                         return static_cast<FuzzHost*>(handle)->schedule(size, data);
                     }};
        map_path_ = {this, abstractPath, absolutePath};
        // Refusals are the player's answers, not faults: its messages go nowhere.
        log_ = {this, logNothing, logNothingFromList};
        block_ = kBlock;
        options_[0] = {LV2_OPTIONS_INSTANCE, 0,      map(LV2_BUF_SIZE__maxBlockLength), sizeof block_,
                       map(LV2_ATOM__Int),   &block_};
        options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        features_ = {LV2_Feature{LV2_URID__map, &map_}, LV2_Feature{LV2_WORKER__schedule, &schedule_},
                     LV2_Feature{LV2_OPTIONS__options, options_.data()}, LV2_Feature{LV2_LOG__log, &log_}};
        instance_features_ = {&features_[0], &features_[1], &features_[2], &features_[3], nullptr};
        map_path_feature_ = {LV2_STATE__mapPath, &map_path_};
    }

    LV2_URID map(const char* uri) {
        auto [at, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1));
        return at->second;
    }
    const LV2_Feature* const* instanceFeatures() const { return instance_features_.data(); }
    // With or without state:mapPath.
    std::array<const LV2_Feature*, 2> stateFeatures(bool map_path) const {
        return {map_path ? &map_path_feature_ : nullptr, nullptr};
    }
    const fs::path& folder() const { return folder_; }
    void attach(LV2_Handle instance, const LV2_Worker_Interface* worker) {
        instance_ = instance;
        worker_ = worker;
    }

private:
    LV2_Worker_Status schedule(uint32_t size, const void* data) {
        if (worker_ == nullptr) fail("the plug-in scheduled work before it was attached");
        const auto respond = [](LV2_Worker_Respond_Handle handle, uint32_t answer_size, const void* answer) {
            auto* host = static_cast<FuzzHost*>(handle);
            return host->worker_->work_response(host->instance_, answer_size, answer);
        };
        return worker_->work(instance_, respond, this, size, data);
    }
    static int logNothing(LV2_Log_Handle, LV2_URID, const char*, ...) { return 0; }
    static int logNothingFromList(LV2_Log_Handle, LV2_URID, const char*, va_list) { return 0; }
    static char* abstractPath(LV2_State_Map_Path_Handle, const char* absolute_path) { return strdup(absolute_path); }
    static char* absolutePath(LV2_State_Map_Path_Handle handle, const char* abstract_path) {
        const auto* host = static_cast<FuzzHost*>(handle);
        return strdup((host->folder_ / abstract_path).c_str());
    }

    fs::path folder_;
    std::map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_{};
    LV2_Worker_Schedule schedule_{};
    LV2_State_Map_Path map_path_{};
    LV2_Log_Log log_{};
    int32_t block_ = 0;
    std::array<LV2_Options_Option, 2> options_{};
    std::array<LV2_Feature, 4> features_{};
    std::array<const LV2_Feature*, 5> instance_features_{};
    LV2_Feature map_path_feature_{};
    LV2_Handle instance_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
};

// What the state holds for one restore, handed out by the retrieve call.
struct StoredValue {
    bool present = false;
    std::string bytes;
    LV2_URID type = 0;
};

const void* retrieve(LV2_State_Handle handle, uint32_t, size_t* size, uint32_t* type, uint32_t* flags) {
    const auto* value = static_cast<const StoredValue*>(handle);
    if (!value->present) return nullptr;
    *size = value->bytes.size();
    *type = value->type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return value->bytes.data();
}

// One plug-in instance with its ports, kept for the whole process.
class Player {
public:
    Player(const LV2_Descriptor* descriptor, FuzzHost& host, const fs::path& bundle)
        : descriptor_(descriptor), host_(host) {
        instance_ = descriptor->instantiate(descriptor, kSampleRate, bundle.c_str(), host.instanceFeatures());
        if (instance_ == nullptr) fail(std::string("cannot instantiate ") + descriptor->URI);
        state_ = static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
        worker_ = static_cast<const LV2_Worker_Interface*>(descriptor->extension_data(LV2_WORKER__interface));
        if (state_ == nullptr || worker_ == nullptr) fail("the player offers no state or worker interface");
        descriptor->connect_port(instance_, kControlPort, control_.data());
        descriptor->connect_port(instance_, kNotifyPort, notify_.data());
        descriptor->connect_port(instance_, kLeftPort, left_.data());
        descriptor->connect_port(instance_, kRightPort, right_.data());
        for (uint32_t m = 0; m < kMacroCount; ++m) descriptor->connect_port(instance_, kFirstMacro + m, &macro_);
        descriptor->connect_port(instance_, kLeftInPort, left_in_.data());
        descriptor->connect_port(instance_, kRightInPort, right_in_.data());
        descriptor->activate(instance_);
    }

    LV2_State_Status restore(const StoredValue& value, bool map_path) {
        host_.attach(instance_, worker_);
        const auto features = host_.stateFeatures(map_path);
        return state_->restore(instance_, retrieve, const_cast<StoredValue*>(&value), 0, features.data());
    }

    // One run with a MIDI message at its start.
    void run(const uint8_t (&midi)[3], float macro) {
        host_.attach(instance_, worker_);
        macro_ = macro;
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(control_.data());
        sequence->atom.type = host_.map(LV2_ATOM__Sequence);
        sequence->body.unit = 0;
        sequence->body.pad = 0;
        auto* event = reinterpret_cast<LV2_Atom_Event*>(sequence + 1);
        event->time.frames = 0;
        event->body.type = host_.map(LV2_MIDI__MidiEvent);
        event->body.size = 3;
        std::memcpy(event + 1, midi, 3);
        sequence->atom.size = static_cast<uint32_t>(sizeof(LV2_Atom_Sequence_Body) + sizeof(LV2_Atom_Event) + 8);
        auto* notify = reinterpret_cast<LV2_Atom_Sequence*>(notify_.data());
        notify->atom.type = host_.map(LV2_ATOM__Chunk);
        notify->atom.size = static_cast<uint32_t>(notify_.size() * sizeof(uint64_t) - sizeof(LV2_Atom));
        descriptor_->run(instance_, kRunLength);  // what a patch sounds like is its own business
    }

private:
    const LV2_Descriptor* descriptor_;
    FuzzHost& host_;
    LV2_Handle instance_ = nullptr;
    const LV2_State_Interface* state_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
    std::array<uint64_t, 8> control_{};  // 8-byte aligned, as atoms are
    std::array<uint64_t, 1024> notify_{};
    std::array<float, kRunLength> left_{};
    std::array<float, kRunLength> right_{};
    std::array<float, kRunLength> left_in_{};
    std::array<float, kRunLength> right_in_{};
    float macro_ = 0.0f;
};

const LV2_Descriptor* findDescriptor(const char* uri) {
    void* binary = ::dlopen(VORLANE_LV2_BINARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (binary == nullptr) fail(std::string("cannot load ") + VORLANE_LV2_BINARY + ": " + ::dlerror());
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(::dlsym(binary, "lv2_descriptor"));
    if (entry == nullptr) fail("no lv2_descriptor");
    for (uint32_t i = 0; const LV2_Descriptor* descriptor = entry(i); ++i)
        if (std::strcmp(descriptor->URI, uri) == 0) return descriptor;
    fail(std::string("no plug-in ") + uri);
}

// A bundle folder for the instances: its module folder is the build's plug-in folder.
fs::path makeBundle(const fs::path& scratch) {
    const fs::path bundle = scratch / "bundle";
    fs::create_directory(bundle);
    fs::create_directory_symlink(fs::absolute(VORLANE_PLUGIN_FOLDER), bundle / "modules");
    return bundle;
}

struct Fixture {
    vorlane::fuzz::ScratchFolder scratch{"player"};
    fs::path bundle = makeBundle(scratch.path());
    FuzzHost host{scratch.path()};
    Player instrument{findDescriptor("urn:vorlane:lv2:patch"), host, bundle};
    Player effect{findDescriptor("urn:vorlane:lv2:patch-fx"), host, bundle};
};

// Never freed: the instances live as long as the process.
Fixture& fixture() {
    static Fixture* const kFixture = new Fixture;
    return *kFixture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorlane::fuzz::keepPluginsLoaded(VORLANE_PLUGIN_FOLDER);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, std::size_t size) {
    Fixture& f = fixture();
    vorlane::fuzz::InputReader reader(input, size);
    const uint8_t flags = reader.byte();
    uint8_t midi[3];
    for (uint8_t& byte : midi) byte = reader.byte();
    const float macro = static_cast<float>(reader.byte()) / 255.0f;
    const auto patch = reader.rest();
    const fs::path file = f.scratch.path() / "patch.json";
    vorlane::fuzz::writeFile(file, patch.data(), patch.size());

    const bool map_path = (flags & 4) != 0;
    StoredValue value;
    value.present = (flags & 3) != 1;
    value.type = f.host.map((flags & 3) == 2 ? LV2_ATOM__String : LV2_ATOM__Path);
    value.bytes = map_path ? std::string("patch.json") : file.string();
    if ((flags & 3) != 3) value.bytes.push_back('\0');

    Player& player = (flags & 8) != 0 ? f.effect : f.instrument;
    player.restore(value, map_path);
    player.run(midi, macro);
    return 0;
}
