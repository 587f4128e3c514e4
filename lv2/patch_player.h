#pragma once
// "Vorlane Patch" (and "Vorlane Patch FX", the same with stereo audio inputs): any patch file
// with an "lv2" object, played live. The patch is chosen through a path parameter
// (urn:vorlane:lv2:patch#file, set by patch:Set on the control port); reading it, loading its
// plug-in files and wave sets and starting its engine happen in the LV2 worker, while the
// patch before it plays on. The new engine takes over at the start of the run after the
// worker's response, with a 10 ms equal-gain crossfade (linear, the two gains summing to 1)
// from the old one, which keeps getting the MIDI until it is silent and is then freed in the
// worker. The first patch of an instance starts at once, without a fade. A patch that cannot
// be played is refused with one log message, and what plays keeps playing.
//
// Ports: 0 control (atom sequence: MIDI, patch:Set, patch:Get), 1 notify (atom sequence:
// patch:Set of the path and of the sixteen macro labels, urn:vorlane:lv2:patch#macro_N, after
// each handover and on patch:Get; and the panel's messages, lv2/panel_tap.h, with the patch's
// name and the last refusal in words), 2 left, 3 right, 4 … 19 "Macro 1" … "Macro 16"; the
// effect adds 20 left in, 21 right in.
//
// State: the path, through state:mapPath; with state:makePath the patch and the files it names
// are copied into the state's folder first (patch_files.h), so the saved state plays the same
// elsewhere. A restore builds the engine on the restoring thread and hands it to run through an
// atomic slot, and run hands over to it as after a load.
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "lv2/lv2_log.h"
#include "lv2/panel_tap.h"
#include "lv2/player_engine.h"
#include "lv2/player_properties.h"
#include "lv2/sysex_room.h"

namespace vorlane::lv2 {

inline constexpr const char* kPlayerKey = "patch";
inline constexpr const char* kPlayerFxKey = "patch-fx";

inline constexpr uint32_t kPlayerControlPort = 0;
inline constexpr uint32_t kPlayerNotifyPort = 1;
inline constexpr uint32_t kPlayerLeftPort = 2;
inline constexpr uint32_t kPlayerRightPort = 3;
inline constexpr uint32_t kPlayerFirstMacro = 4;
inline constexpr uint32_t kPlayerLeftInPort = kPlayerFirstMacro + kMacroCount;
inline constexpr uint32_t kPlayerRightInPort = kPlayerLeftInPort + 1;
// The crossfade of a handover.
inline constexpr double kHandoverSeconds = 0.010;
// The longest path a patch:Set may carry.
inline constexpr std::size_t kMaxPathBytes = 4096;
// What the panel shows after the patch threw while playing.
inline constexpr const char* kFailedText = "The patch failed while playing and stopped: choose a patch to play again";
// The longest refusal the panel is told of; a longer one is cut.
inline constexpr std::size_t kMaxProblemBytes = 1024;

class PatchPlayer {
public:
    // Throws HostError when a required feature (urid:map, worker:schedule) is missing.
    PatchPlayer(bool effect, double sample_rate, std::filesystem::path bundle, int max_block,
                const LV2_Feature* const* features);
    ~PatchPlayer();
    PatchPlayer(const PatchPlayer&) = delete;
    PatchPlayer& operator=(const PatchPlayer&) = delete;

    void connectPort(uint32_t port, void* data);
    void run(uint32_t samples) noexcept;

    LV2_Worker_Status work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle, uint32_t size,
                           const void* data) noexcept;
    LV2_Worker_Status workResponse(uint32_t size, const void* data) noexcept;
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t flags,
                          const LV2_Feature* const* features) noexcept;
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t flags,
                             const LV2_Feature* const* features) noexcept;

private:
    struct Uris {
        LV2_URID atom_path, atom_string, atom_object, atom_blank, atom_urid, atom_sequence;
        LV2_URID midi_event, patch_set, patch_get, patch_property, patch_value;
        LV2_URID file;
        std::array<LV2_URID, kMacroCount> macros;
    };
    enum class Work : uint32_t { kLoad = 1, kFree = 2, kRefused = 3 };
    struct EngineMessage {
        Work kind;
        PlayerEngine* engine;
    };
    // The worker's answer to a load it refused: the words the log got, for the panel.
    struct RefusalMessage {
        Work kind;
        uint32_t length;
        std::array<char, kMaxProblemBytes> text;
    };

    void readControl(uint32_t samples);
    void handleObject(const LV2_Atom_Object* object);
    void handOver();
    void finishFade();
    void runEngines(uint32_t samples);
    void notify();
    void sendToWorker(PlayerEngine* engine);
    void retryRetired();
    // Builds an engine, or logs why not (into `problem` as well, when given) and answers null.
    // Off the audio thread.
    PlayerEngine* load(const std::string& path, std::string* problem = nullptr) noexcept;

    bool effect_;
    PlayerSettings settings_;
    Lv2Log log_;
    const LV2_URID_Map* map_ = nullptr;
    const LV2_Worker_Schedule* schedule_ = nullptr;
    Uris uris_{};
    SysexRoom midi_room_;
    LV2_Atom_Forge forge_{};
    uint32_t fade_length_;

    // Audio thread only.
    PlayerEngine* current_ = nullptr;
    PlayerEngine* fading_ = nullptr;   // the engine handing over, fading out
    PlayerEngine* waiting_ = nullptr;  // loaded while a fade was running: next in line
    PlayerEngine* retired_ = nullptr;  // to be freed, when the worker's queue was full
    uint32_t fade_done_ = 0;
    bool notify_due_ = false;
    bool fresh_ = false;  // current_ has not run yet: its macros get their values first
    std::array<char, sizeof(Work) + kMaxPathBytes> load_message_{};
    PanelTap panel_;
    std::array<char, kMaxProblemBytes> problem_{};  // the last refusal, for the panel
    uint32_t problem_length_ = 0;
    // From a restore, taken by run.
    std::atomic<PlayerEngine*> restored_{nullptr};

    // The path of the patch last built, for save (worker, restore and save threads).
    std::mutex path_mutex_;
    std::string path_;

    const LV2_Atom_Sequence* control_ = nullptr;
    LV2_Atom_Sequence* notify_port_ = nullptr;
    float* left_ = nullptr;
    float* right_ = nullptr;
    const float* left_in_ = nullptr;
    const float* right_in_ = nullptr;
    std::array<const float*, kMacroCount> macros_{};
};

}  // namespace vorlane::lv2
