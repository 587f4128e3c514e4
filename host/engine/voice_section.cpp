/*
 * Plays one voice as several copies and skips the copies that make no sound. In each block
 * VoiceSection::runBlock() lowers "Active" where the block before asked for it, passes the due
 * events through the voice table to the notes, runs the members of the awake voices, adds up their
 * outputs and then decides which voices may sleep. These steps walk awake_, the awake voices in
 * rising order. A VoiceNote collects changes in set() and writes the last of them when it runs, so
 * set() has to come before the note's own runBlock().
 */
#include "host/engine/voice_section.h"

#include <algorithm>
#include <cmath>

#include "host/engine/voice_section_info.h"
#include "host/pins/pin_row.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

ModuleInfo noteModule() {
    ModuleInfo info;
    info.name = info.id = "voice note";
    info.about = "the note of one voice of a voice section: pitch, gate, velocity and whether the voice sounds";
    const char* names[] = {"Pitch", "Gate", "Velocity", "Active"};
    const char* defaults[] = {"5", "0", "0", "0"};
    // Names and defaults are picked by the VoiceNote::Output numbers, so both lists must keep that
    // order.
    for (int i = 0; i < VoiceNote::kOutputs; ++i)
        info.pins.push_back(builtinPin(i, names[i], Direction::kOut, PinKind::kAudio, defaults[i]));
    return info;
}

ModuleInfo sectionModule(const std::vector<std::string>& sums) {
    ModuleInfo info;
    info.name = info.id = "voice section";
    info.about = "a voice written once, played as copies: notes in, the voices' outputs summed";
    info.pins.push_back(builtinPin(VoiceSection::kMidiIn, "MIDI In", Direction::kIn, PinKind::kMidi, ""));
    info.pins.push_back(
        builtinPin(VoiceSection::kChannel, "Channel", Direction::kIn, PinKind::kInteger, "-1", "range -1,15"));
    // The pin count is the next index: with the two inputs in place the first sum gets 2, which is
    // kFirstSum.
    for (const std::string& sum : sums)
        info.pins.push_back(builtinPin(static_cast<int>(info.pins.size()), sum, Direction::kOut, PinKind::kAudio, "0"));
    return info;
}

void announce(EngineServices& engine, Instance& from, int pin, int status, int64_t clock) {
    PinEvent event;
    event.clock = clock;
    event.status = status;
    event.carries_value = false;
    engine.route(from, pin, event);
}

}  // namespace

ModuleInfo voiceSectionInfo() { return sectionModule({}); }

const ModuleInfo& voiceNoteInfo() { return VoiceNote::module(); }

// ---- the note of one voice ----

VoiceNote::VoiceNote(EngineServices& engine, std::string name) : Instance(engine, std::move(name), module()) {
    // New buffers are zeroed, so the resting pitch of 0.5 must be written before the first block.
    for (int i = 0; i < kOutputs; ++i)
        std::fill(pins_[static_cast<std::size_t>(i)].own_buffer.begin(),
                  pins_[static_cast<std::size_t>(i)].own_buffer.end(), values_[static_cast<std::size_t>(i)]);
}

const ModuleInfo& VoiceNote::module() {
    static const ModuleInfo kInfo = noteModule();
    return kInfo;
}

void VoiceNote::start() {
    block_clock_ = engine_.clock();
    for (int i = 0; i < kOutputs; ++i) {
        pins_[static_cast<std::size_t>(i)].status = 1;
        pins_[static_cast<std::size_t>(i)].value.number = static_cast<double>(values_[static_cast<std::size_t>(i)]);
        announce(engine_, *this, i, 1, engine_.clock());
    }
}

void VoiceNote::set(int64_t clock, int at, const Values& values) {
    block_clock_ = clock;
    // A change at a later sample settles the one waiting; one at the same sample replaces it.
    // Calls at 10, 10 and 50 write samples 0 to 9 with the old values and announce the change at
    // 10 once, while the change at 50 waits for runBlock().
    if (pending_at_ >= 0 && at > pending_at_) flush();
    pending_at_ = at;
    pending_ = values;
}

void VoiceNote::fill(int from, int to) {
    // An empty stretch leaves the seen flags alone, so a value replaced at sample 0 does not count
    // as seen in this block. Sleep depends on this, since "Active" falls at sample 0.
    if (from >= to) return;
    for (int i = 0; i < kOutputs; ++i) {
        float* buffer = pins_[static_cast<std::size_t>(i)].buffer;
        std::fill(buffer + from, buffer + to, values_[static_cast<std::size_t>(i)]);
    }
    gate_seen_ = gate_seen_ || values_[kGate] != 0.0f;
    active_seen_ = active_seen_ || values_[kActive] != 0.0f;
}

// The change waiting at `pending_at_` takes effect: the samples before it keep the old values,
// and each output whose value changed announces one change at that sample.
void VoiceNote::flush() {
    if (pending_at_ < 0) return;
    fill(position_, pending_at_);
    position_ = pending_at_;
    for (int i = 0; i < kOutputs; ++i) {
        if (pending_[static_cast<std::size_t>(i)] == values_[static_cast<std::size_t>(i)]) continue;
        values_[static_cast<std::size_t>(i)] = pending_[static_cast<std::size_t>(i)];
        pins_[static_cast<std::size_t>(i)].status = 1;
        pins_[static_cast<std::size_t>(i)].value.number = static_cast<double>(values_[static_cast<std::size_t>(i)]);
        announce(engine_, *this, i, 1, block_clock_ + pending_at_);
    }
    pending_at_ = -1;
}

void VoiceNote::runBlock(int64_t /*clock*/, int count) {
    ++process_calls_;
    flush();
    fill(position_, count);
    position_ = 0;
}

// ---- the section ----

VoiceSection::VoiceSection(EngineServices& engine, std::string name, int count, const std::vector<std::string>& sums)
    : Instance(engine, std::move(name), sectionModule(sums)), table_(count) {
    if (count < 1 || count > kMaxVoices)
        throw HostError("voice section \"" + name_ + "\": \"count\" must be 1 to " + std::to_string(kMaxVoices));
    setInitialValue(kChannel, PinValue{-1.0, {}, {}});
    voices_.resize(static_cast<std::size_t>(count));
    sum_count_ = static_cast<int>(sums.size());
    for (Voice& voice : voices_) voice.sums.assign(sums.size(), nullptr);
    // Voices begin awake, matching Voice::awake and the streaming sum state; one that stays silent
    // is suspended at the end of its first block.
    for (int v = 0; v < count; ++v) awake_[static_cast<std::size_t>(v)] = v;
    awake_count_ = count;
}

void VoiceSection::addMember(int voice, Instance& member) {
    Voice& target = voices_.at(static_cast<std::size_t>(voice));
    if (target.note == nullptr) target.note = dynamic_cast<VoiceNote*>(&member);
    target.members.push_back(&member);
    member.setSection(this);
}

void VoiceSection::addSum(int sum, int voice, Instance& from, int out_pin) {
    voices_.at(static_cast<std::size_t>(voice)).sums.at(static_cast<std::size_t>(sum)) = from.audioBuffer(out_pin);
}

void VoiceSection::arrange(const std::vector<Instance*>& order) {
    for (Voice& voice : voices_) {
        // The note runs first so that the others read the pitch and gate of the present block. An
        // instance missing from the given order drops out of the voice.
        std::vector<Instance*> arranged{voice.note};
        for (Instance* instance : order)
            if (instance != voice.note &&
                std::find(voice.members.begin(), voice.members.end(), instance) != voice.members.end())
                arranged.push_back(instance);
        voice.members = std::move(arranged);
    }
}

void VoiceSection::start() {
    // runBlock() uses the note and sum pointers unchecked, so a gap has to be caught here.
    for (const Voice& voice : voices_) {
        if (voice.note == nullptr) throw HostError("voice section \"" + name_ + "\" has a voice without its note");
        for (const float* sum : voice.sums)
            if (sum == nullptr) throw HostError("voice section \"" + name_ + "\" has a sum without its output");
    }
    for (int s = 0; s < sum_count_; ++s) {
        pins_[static_cast<std::size_t>(kFirstSum + s)].status = 2;
        announce(engine_, *this, kFirstSum + s, 2, engine_.clock());
    }
}

void VoiceSection::announceSums(int status, int64_t clock) {
    for (int s = 0; s < sum_count_; ++s) {
        pins_[static_cast<std::size_t>(kFirstSum + s)].status = status;
        announce(engine_, *this, kFirstSum + s, status, clock);
    }
}

void VoiceSection::wake(int voice, int64_t clock, int at) {
    Voice& woken = voices_[static_cast<std::size_t>(voice)];
    if (woken.awake) return;
    woken.awake = true;
    for (Instance* member : woken.members) member->setSuspended(false);
    int* end = awake_.data() + awake_count_;
    // Waking 4 among 0, 3, 5 gives 0, 3, 4, 5. The order matters because writeSums() adds in it,
    // and float rounding depends on the order. There is room for one more, since the sleeping
    // voice was not counted.
    int* place = std::lower_bound(awake_.data(), end, voice);
    std::move_backward(place, end, end + 1);
    *place = voice;
    ++awake_count_;
    if (sum_state_ != SumState::kStreaming) {
        // In kZeroWritten the static status has not been announced yet, so the sums still count as
        // streaming and only the state changes.
        if (sum_state_ == SumState::kStatic) announceSums(2, clock + at);
        sum_state_ = SumState::kStreaming;
    }
}

void VoiceSection::suspend(int voice) {
    Voice& sleeper = voices_[static_cast<std::size_t>(voice)];
    sleeper.awake = false;
    sleeper.fall_pending = false;
    for (Instance* member : sleeper.members) member->setSuspended(true);
    int* end = awake_.data() + awake_count_;
    std::move(std::find(awake_.data(), end, voice) + 1, end, std::find(awake_.data(), end, voice));
    --awake_count_;
}

void VoiceSection::receive(int64_t clock, int at, const PinEvent& event) {
    PinState& state = pins_[static_cast<std::size_t>(event.pin)];
    if (!event.carries_value) return;
    state.value = event.value;
    if (event.pin != kMidiIn) return;
    const VoiceChange change = table_.receive(event.value.bytes, static_cast<int>(pins_[kChannel].value.number));
    // Copies a slot of the table to its note. "Active" is only raised here: after a release the
    // gate goes to 0 but the sound may still ring, so runBlock() lowers it later.
    const auto follow = [&](int v) {
        VoiceNote& note = *voices_[static_cast<std::size_t>(v)].note;
        const VoiceSlot& slot = table_[v];
        VoiceNote::Values values = note.latest();
        values[VoiceNote::kPitch] = slot.pitch();
        values[VoiceNote::kGate] = slot.gate();
        values[VoiceNote::kVelocity] = slot.level();
        if (slot.busy) values[VoiceNote::kActive] = 1.0f;
        note.set(clock, at, values);
    };
    switch (change.kind) {
        case VoiceChange::kNone: return;
        case VoiceChange::kStarted:
            wake(change.voice, clock, at);
            voices_[static_cast<std::size_t>(change.voice)].fall_pending = false;
            follow(change.voice);
            return;
        case VoiceChange::kFreed: follow(change.voice); return;
        case VoiceChange::kAllFreed:
            // Sleeping voices need no visit: a held note keeps the gate high, and idle() then
            // refuses sleep.
            for (int i = 0; i < awake_count_; ++i) follow(awake_[static_cast<std::size_t>(i)]);
            return;
    }
}

// The negated comparison makes a NaN sample count as sound, which keeps the voice awake; without
// sums the gate alone decides.
bool VoiceSection::idle(const Voice& voice, int count) const {
    if (voice.note->gateSeen()) return false;
    for (const float* sum : voice.sums)
        for (int i = 0; i < count; ++i)
            if (!(std::fabs(sum[i]) <= kIdleLevel)) return false;
    return true;
}

void VoiceSection::writeSums(int count) {
    for (int s = 0; s < sum_count_; ++s) {
        float* out = pins_[static_cast<std::size_t>(kFirstSum + s)].buffer;
        // Needs at least one awake voice, which runBlock() ensures by returning early.
        const float* first = voices_[static_cast<std::size_t>(awake_[0])].sums[static_cast<std::size_t>(s)];
        std::copy(first, first + count, out);
        for (int a = 1; a < awake_count_; ++a) {
            const float* voice = voices_[static_cast<std::size_t>(awake_[static_cast<std::size_t>(a)])]
                                     .sums[static_cast<std::size_t>(s)];
            for (int i = 0; i < count; ++i) out[i] += voice[i];
        }
    }
}

void VoiceSection::runBlock(int64_t clock, int count) {
    ++process_calls_;
    for (int a = 0; a < awake_count_; ++a) {
        Voice& voice = voices_[static_cast<std::size_t>(awake_[static_cast<std::size_t>(a)])];
        if (!voice.fall_pending) continue;
        voice.fall_pending = false;
        VoiceNote::Values values = voice.note->latest();
        values[VoiceNote::kActive] = 0.0f;
        // Set at sample 0 but not yet written, so a note starting at that very sample raises
        // "Active" again and no fall is announced.
        voice.note->set(clock, 0, values);
    }
    takeDueEvents(clock + count, due_);
    int position = 0;
    for (const PinEvent& event : due_) {
        // For a block at 2048, an event left over from 2000 lands on sample 0 and one at 2148 on
        // sample 100. The lower bound keeps the samples from going back, as set() expects; count
        // must be at least 1.
        const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
        position = at;
        receive(clock, at, event);
    }

    // Silence is reached in steps: one block writes zeros while the sums still count as streaming,
    // the next announces status 0, and later ones do nothing until a note wakes a voice.
    if (awake_count_ == 0) {
        if (sum_state_ == SumState::kStreaming) {
            // The whole buffer: a static output is read at any length later, and a shorter
            // last block would leave the end of an earlier one sounding there.
            for (int s = 0; s < sum_count_; ++s) {
                float* out = pins_[static_cast<std::size_t>(kFirstSum + s)].buffer;
                std::fill(out, out + engine_.blockSize(), 0.0f);
            }
            sum_state_ = SumState::kZeroWritten;
        } else if (sum_state_ == SumState::kZeroWritten) {
            announceSums(0, clock);
            sum_state_ = SumState::kStatic;
        }
        return;
    }

    for (int a = 0; a < awake_count_; ++a)
        for (Instance* member : voices_[static_cast<std::size_t>(awake_[static_cast<std::size_t>(a)])].members)
            member->runBlock(clock, count);
    writeSums(count);

    // Backwards, because suspend() moves the entries behind the removed one down, and those have
    // been visited.
    for (int a = awake_count_ - 1; a >= 0; --a) {
        const int v = awake_[static_cast<std::size_t>(a)];
        Voice& voice = voices_[static_cast<std::size_t>(v)];
        const bool quiet = idle(voice, count);
        const bool was_active = voice.note->activeSeen();
        voice.note->clearSeen();
        // Sleep takes two quiet blocks: the first, with "Active" still 1, marks the fall; the next
        // has it at 0 from its first sample and ends in suspend().
        if (quiet && !was_active)
            suspend(v);
        else if (quiet && voice.note->latest()[VoiceNote::kActive] != 0.0f)
            voice.fall_pending = true;
    }
}

}  // namespace vorlane::host
