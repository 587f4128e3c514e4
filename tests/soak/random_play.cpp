/*
 * Draws block lengths, MIDI, control values and input samples, nearly all by weighted picks: a
 * number from 0 to 99 is compared with rising thresholds, so the gap between two thresholds is a
 * case's share in percent. All draws come from the one generator in call order, so adding,
 * dropping or moving a draw changes everything after it for the same seed. midiFor builds its list
 * from channelMessage and systemMessage, then sorts and counts it; fillSignal alone carries state
 * of its own from call to call.
 */
#include "tests/soak/random_play.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlane::test::soak {

namespace {

// Takes at most 64 bytes, the size of the array copied into; the bytes after the message stay
// zero.
TimedMidi message(uint32_t frame, std::initializer_list<uint8_t> bytes) {
    TimedMidi midi;
    midi.frame = frame;
    midi.size = static_cast<uint32_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), midi.bytes.begin());
    return midi;
}

// Needed because a braced list of uint8_t refuses an int that is not a constant.
uint8_t byte(int value) { return static_cast<uint8_t>(value); }

}  // namespace

// Needs max_block of at least 1. A power of two too long for the host is halved until it fits:
// with max_block 256, a drawn 2048 goes through 1024 and 512 to 256, so the longest fitting power
// comes up more often than the shorter ones.
uint32_t RandomPlay::blockLength(int max_block) {
    const int pick = between(0, 99);
    if (pick < 2) return 0;
    if (pick < 45) {
        int length = 32 << between(0, 6);  // 32 … 2048
        while (length > max_block) length /= 2;
        return static_cast<uint32_t>(std::max(length, 1));
    }
    if (pick < 55) return static_cast<uint32_t>(between(1, std::min(max_block, 8)));
    return static_cast<uint32_t>(between(1, max_block));
}

// Without notes, the picks below 70 fall through to the bend case, which then takes 80 of 100
// instead of 10.
TimedMidi RandomPlay::channelMessage(uint32_t frame, bool notes) {
    // Most of it on the first channels, some of it anywhere.
    const int channel = chance(0.7) ? between(0, 1) : between(0, 15);
    const int pick = between(0, 99);
    if (notes && pick < 40) {
        // Note-ons, a few with velocity 0 (a note-off by running-status habit).
        const int velocity = chance(0.05) ? 0 : between(1, 127);
        return message(frame, {byte(0x90 | channel), byte(between(0, 127)), byte(velocity)});
    }
    if (notes && pick < 70) return message(frame, {byte(0x80 | channel), byte(between(0, 127)), byte(between(0, 127))});
    if (pick < 80) return message(frame, {byte(0xE0 | channel), byte(between(0, 127)), byte(between(0, 127))});
    if (pick < 90) {
        // Controllers; the pedals and the channel-mode messages only while notes may sound.
        const int highest = notes ? 127 : 63;
        int controller = between(0, highest);
        // A redraw cannot land on a mode again, so about 1.25 % of the controllers stay channel
        // modes: 8 in 128, times 0.2.
        if (notes && controller >= 120 && chance(0.8)) controller = between(0, 119);  // modes stay rare
        return message(frame, {byte(0xB0 | channel), byte(controller), byte(between(0, 127))});
    }
    if (pick < 94) return message(frame, {byte(0xD0 | channel), byte(between(0, 127))});
    if (pick < 97) return message(frame, {byte(0xA0 | channel), byte(between(0, 127)), byte(between(0, 127))});
    return message(frame, {byte(0xC0 | channel), byte(between(0, 127))});
}

TimedMidi RandomPlay::systemMessage(uint32_t frame) {
    const int pick = between(0, 99);
    if (pick < 50) {
        // System exclusive of 3 to 64 bytes: F0, data, F7.
        TimedMidi midi;
        midi.frame = frame;
        midi.size = static_cast<uint32_t>(between(3, 64));
        midi.bytes[0] = 0xF0;
        // Stops one short of the end to leave room for F7; a size of 3 gets a single data byte.
        for (uint32_t i = 1; i + 1 < midi.size; ++i) midi.bytes[i] = byte(between(0, 127));
        midi.bytes[midi.size - 1] = 0xF7;
        return midi;
    }
    if (pick < 85) {
        static constexpr std::array<uint8_t, 6> kRealTime{0xF8, 0xFA, 0xFB, 0xFC, 0xFE, 0xFF};
        return message(frame, {kRealTime[static_cast<std::size_t>(between(0, 5))]});
    }
    if (pick < 90) return message(frame, {0xF2, byte(between(0, 127)), byte(between(0, 127))});  // song position
    // Malformed: a lone data byte, a note-on cut short, an end of exclusive alone.
    switch (between(0, 2)) {
        case 0: return message(frame, {byte(between(0, 127))});
        case 1: return message(frame, {byte(0x90 | between(0, 15)), byte(between(0, 127))});
        default: return message(frame, {0xF7});
    }
}

// Replaces the contents of out but adds to counts, so totals build up over many runs.
void RandomPlay::midiFor(uint32_t samples, bool notes, std::vector<TimedMidi>& out, MidiCounts& counts) {
    out.clear();
    // An empty block has no frame to place a message on, and between(0, -1) would be an invalid
    // range.
    if (samples == 0) return;
    int count = 0;
    const int pick = between(0, 99);
    if (pick < 55)
        count = 0;
    else if (pick < 90)
        count = between(1, 4);
    else if (pick < 99)
        count = between(5, 24);
    else
        count = between(25, 200);  // a burst: a sequencer's chord, a controller sweep
    for (int i = 0; i < count; ++i) {
        const auto frame = static_cast<uint32_t>(between(0, static_cast<int>(samples) - 1));
        out.push_back(chance(0.9) ? channelMessage(frame, notes) : systemMessage(frame));
    }
    // Stable, so messages on the same frame keep the order they were drawn in.
    std::stable_sort(out.begin(), out.end(), [](const TimedMidi& a, const TimedMidi& b) { return a.frame < b.frame; });
    for (const TimedMidi& midi : out) {
        ++counts.messages;
        // The size test leaves out the note-on cut short, the last test the note-ons that mean
        // note-off.
        if (midi.size == 3 && (midi.bytes[0] & 0xF0) == 0x90 && midi.bytes[2] != 0) ++counts.notes;
    }
}

// A held pedal can keep notes sounding through All Notes Off, so both are released ahead of it.
// The 48 messages share frame 0 and need no sorting.
void RandomPlay::allNotesOff(std::vector<TimedMidi>& out) {
    out.clear();
    for (int channel = 0; channel < 16; ++channel) {
        out.push_back(message(0, {byte(0xB0 | channel), 64, 0}));
        out.push_back(message(0, {byte(0xB0 | channel), 66, 0}));
        out.push_back(message(0, {byte(0xB0 | channel), 123, 0}));
    }
}

// For a range of 0 to 10 the values beyond it are -6 and 16; the extra 1.0 keeps them outside even
// when minimum and maximum are equal.
float RandomPlay::controlValue(const ControlPortInfo& port) {
    const int pick = between(0, 99);
    if (port.toggled) return chance(0.5) ? 1.0f : 0.0f;
    const double low = static_cast<double>(port.minimum);
    const double high = static_cast<double>(port.maximum);
    double value = 0.0;
    if (pick < 5)
        value = low;
    else if (pick < 10)
        value = high;
    else if (pick < 15)
        value = static_cast<double>(port.default_value);
    else if (pick < 19)  // beyond the range, which the plug-in holds at its ends
        value = chance(0.5) ? low - (high - low) * 0.5 - 1.0 : high + (high - low) * 0.5 + 1.0;
    else
        value = std::uniform_real_distribution<double>(low, high)(random_);
    if (port.integer) value = std::round(value);
    return static_cast<float>(value);
}

// Phase, step, kind and level outlast the call, so a wave runs on smoothly into the next block;
// channels filled in turn share them too.
void RandomPlay::fillSignal(float* out, uint32_t samples) {
    if (chance(0.01)) {
        signal_kind_ = between(0, 5);
        step_ = std::uniform_real_distribution<double>(0.0005, 0.3)(random_);
        level_ = static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(random_));
    }
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (uint32_t i = 0; i < samples; ++i) {
        phase_ += step_;
        // One subtraction is enough, as step_ stays below 1.
        if (phase_ > 1.0) phase_ -= 1.0;
        float value = 0.0f;
        switch (signal_kind_) {
            case 0: value = 0.0f; break;
            case 1: value = static_cast<float>(std::sin(6.283185307179586 * phase_)); break;
            case 2: value = noise(random_); break;
            case 3: value = phase_ < 0.5 ? 1.0f : -1.0f; break;
            case 4: value = std::numeric_limits<float>::denorm_min() * static_cast<float>(between(-4, 4)); break;
            // Counted from the start of the call, so each non-empty block opens with a click.
            default: value = i % 64 == 0 ? 1.0f : 0.0f; break;  // clicks
        }
        // Denormals skip the level, which would round many of them to zero: the smallest one times
        // 0.3 is 0.
        out[i] = value * (signal_kind_ == 4 ? 1.0f : level_);
    }
}

}  // namespace vorlane::test::soak
