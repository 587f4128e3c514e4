#pragma once
// One patch ready to play in "Vorlane Patch": read, built and started in the host engine off
// the audio thread (the LV2 worker or a state restore), then run by the plug-in's run call,
// which only posts events into reserved queues and runs blocks. Its outputs land in its own
// buffers, so that two engines can sound at once while one hands over to the other.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/api/host.h"
#include "lv2/engine_io.h"
#include "lv2/player_patch.h"
#include "lv2/port_source.h"

namespace vorlane::lv2 {

struct PlayerSettings {
    std::filesystem::path bundle;  // its modules/ folder holds the plug-in files patches name
    double sample_rate = 48000.0;
    int max_block = 8192;  // the engine's block: no run chunk is longer
};

class PlayerEngine {
public:
    // Reads the patch, builds it, checks its "lv2" object and wave sets, and starts it. Throws
    // HostError with the message a user is shown.
    PlayerEngine(const std::filesystem::path& file, const PlayerSettings& settings);
    ~PlayerEngine();
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    const std::string& path() const { return path_; }
    // What macro `index` (0-based) does, empty when the patch leaves it unbound.
    const std::string& label(int index) const { return labels_[static_cast<std::size_t>(index)]; }

    // The rest runs on the audio thread and allocates nothing.
    // A MIDI message `frame` samples after the present clock (no-op without a MIDI input).
    void postMidi(const uint8_t* bytes, uint32_t size, int64_t frame);
    // Posts each bound macro's value at the present clock when it changed (always with `force`).
    void updateMacros(const std::array<const float*, kMacroCount>& ports, bool force);
    // Runs `count` samples (at most the engine's block); null inputs are silence.
    void run(uint32_t count, const float* in_left, const float* in_right);
    const float* left() const { return left_out_.data(); }
    const float* right() const { return right_out_.data(); }

private:
    struct Macro {
        MacroBinding binding;
        std::vector<PinAt> targets;
        float last = 0.0f;
    };

    std::string path_;
    std::unique_ptr<host::Host> host_;
    std::vector<PinAt> midi_in_;
    std::vector<PinAt> left_;
    std::vector<PinAt> right_;
    PortSource* source_ = nullptr;  // the LV2 audio inputs, when the patch takes any
    std::vector<Macro> macros_;
    std::array<int, kMacroCount> macro_slot_{};  // index into macros_, -1 unbound
    std::array<std::string, kMacroCount> labels_;
    std::vector<float> left_out_;
    std::vector<float> right_out_;
};

}  // namespace vorlane::lv2
