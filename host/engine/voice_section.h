#pragma once
// A voice section: one voice written once, played as N copies that the section runs as one
// node of the engine's schedule.
//
// The section's own pins: "MIDI In" (the notes), "Channel" (-1 every channel, 0..15 one) and one
// audio output per sum, each the sum of one output of every voice, added in voice order. Each
// voice holds a `VoiceNote` (outputs "Pitch", "Gate", "Velocity", "Active") that the section
// drives by the rule of voice_table.h, then its own instances in wiring order.
//
// Sleep: "Active" is 1 while the voice sounds. A voice is idle in a block when its gate is low
// the whole block and each of its summed outputs stays within ±1e-6 (-120 dBFS) the whole
// block; "Active" then falls at the first sample of the next block (unless a note starts the
// voice at that very sample). A voice that was idle through a block in which "Active" stayed 0
// is suspended at its end: none of its instances is called, their state is kept, and events for
// them wait merged per pin (instance.h). A note that starts the voice wakes it: "Active" rises at
// the note's sample and the waiting events arrive at the first sample of that block. Only awake
// voices are visited, so a block costs nothing per sleeping voice.
//
// The sums stream while any voice is awake; once all sleep, a block of zeros is written and the
// sums announce a static status at the start of the block after it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/engine/instance.h"
#include "host/engine/voice_table.h"

namespace vorlane::host {

class VoiceNote final : public Instance {
public:
    enum Output { kPitch, kGate, kVelocity, kActive, kOutputs };
    using Values = std::array<float, kOutputs>;

    VoiceNote(EngineServices& engine, std::string name);
    static const ModuleInfo& module();

    void start() override;
    void runBlock(int64_t clock, int count) override;

    // The values from sample `at` of the block at `clock` on; calls of one block come in
    // sample order, before the block runs. Several calls at one sample make one change.
    void set(int64_t clock, int at, const Values& values);
    // The values the outputs hold (or will hold) at the latest sample given to set().
    const Values& latest() const { return pending_at_ >= 0 ? pending_ : values_; }
    // Within the present block: the gate or "Active" was high at some sample.
    bool gateSeen() const { return gate_seen_; }
    bool activeSeen() const { return active_seen_; }
    void clearSeen() {
        gate_seen_ = false;
        active_seen_ = false;
    }

private:
    void flush();
    void fill(int from, int to);

    Values values_{0.5f, 0.0f, 0.0f, 0.0f};  // what the outputs hold from `position_` on
    Values pending_{};
    int pending_at_ = -1;
    int position_ = 0;
    int64_t block_clock_ = 0;
    bool gate_seen_ = false;
    bool active_seen_ = false;
};

class VoiceSection final : public Instance {
public:
    enum Pin { kMidiIn, kChannel, kFirstSum };
    static constexpr float kIdleLevel = 1e-6f;  // -120 dBFS

    VoiceSection(EngineServices& engine, std::string name, int count, const std::vector<std::string>& sums);

    int count() const { return static_cast<int>(voices_.size()); }
    // Set-up, before start. The note instance comes first; the engine gives the order later.
    void addMember(int voice, Instance& member);
    VoiceNote& note(int voice) { return *voices_[static_cast<std::size_t>(voice)].note; }
    void addSum(int sum, int voice, Instance& from, int out_pin);
    // The instances of every voice in this order (the engine's wiring order).
    void arrange(const std::vector<Instance*>& order);

    void start() override;
    void runBlock(int64_t clock, int count) override;

    bool awake(int voice) const { return voices_[static_cast<std::size_t>(voice)].awake; }
    int awakeCount() const { return awake_count_; }

private:
    struct Voice {
        VoiceNote* note = nullptr;
        std::vector<Instance*> members;  // the note first, then wiring order
        std::vector<const float*> sums;  // this voice's output per sum
        bool awake = true;
        bool fall_pending = false;
    };
    enum class SumState { kStreaming, kZeroWritten, kStatic };

    void receive(int64_t clock, int at, const PinEvent& event);
    void wake(int voice, int64_t clock, int at);
    void suspend(int voice);
    bool idle(const Voice& voice, int count) const;
    void writeSums(int count);
    void announceSums(int status, int64_t clock);

    VoiceTable table_;
    std::vector<Voice> voices_;
    std::array<int, kMaxVoices> awake_{};  // awake voices in voice order
    int awake_count_ = 0;
    int sum_count_ = 0;
    SumState sum_state_ = SumState::kStreaming;
};

}  // namespace vorlane::host
