/*
 * An engine instance whose audio outputs feed test signals: a constant, noise, or hostile floats.
 * A change made with schedule() waits in the output's Stream until the next runBlock, which
 * switches at the chosen sample and routes an event when receivers must be told. start() announces
 * the initial state of each output. All outputs draw from one random generator, so the order of
 * fills is part of what a seed repeats.
 */
#include "host/check/check_source.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

#include "host/engine/engine.h"

namespace vorlane::host::check {

namespace {

// The pin index equals the position in streams_ and pins_, which the methods below rely on when
// they use one `out` for both.
ModuleInfo sourceInfo(int outputs) {
    ModuleInfo info;
    info.name = info.id = "check source";
    for (int i = 0; i < outputs; ++i) {
        PinInfo pin;
        pin.index = i;
        pin.name = "Out " + std::to_string(i + 1);
        pin.direction = Direction::Out;
        pin.kind = PinKind::Audio;
        pin.datatype = 5;
        info.pins.push_back(pin);
    }
    return info;
}

}  // namespace

// Of ten choices, 0 to 3 take a special value, 4 a raw bit pattern, 5 a number within 1e4 of zero,
// and 6 to 9 an ordinary sample. Each path makes two draws in total, so one sample advances the
// generator by the same amount whatever it yields.
float hostileSample(Random& random) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kSpecial[] = {std::numeric_limits<float>::quiet_NaN(),
                                  -std::numeric_limits<float>::quiet_NaN(),
                                  kInf,
                                  -kInf,
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  1e30f,
                                  -1e30f,
                                  1e-40f,  // denormal
                                  -1e-40f,
                                  std::numeric_limits<float>::min(),
                                  -0.0f,
                                  65536.0f,
                                  -1e6f,
                                  0.1f,
                                  1.0f};
    const int choice = random.below(10);
    if (choice < 4) return random.pick(kSpecial);
    // The low 32 bits of the draw become the float unchanged, so NaNs with odd payloads and
    // denormals can occur.
    if (choice == 4) return std::bit_cast<float>(static_cast<uint32_t>(random.next()));
    if (choice == 5) return static_cast<float>(random.uniform(-1e4, 1e4));
    return static_cast<float>(random.uniform(-1.0, 1.0));
}

CheckSource::CheckSource(Engine& engine, int outputs, uint64_t seed)
    : Instance(engine, "check source", sourceInfo(outputs)),
      streams_(static_cast<std::size_t>(outputs)),
      random_(seed) {}

// Constant to noise, noise to constant and constant to constant (even with an equal value) are
// announced; noise to hostile or back is not, as the output was streaming already.
bool CheckSource::announces(const Stream& stream) {
    if (!stream.pending) return false;
    if (stream.next_kind == StreamKind::Constant) return true;  // a new constant: one change
    return stream.kind == StreamKind::Constant;                 // starts streaming
}

// The current kind and value stay in force until the switch. A second call before the next block
// replaces the first, and an output out of range throws from at().
void CheckSource::schedule(int out, int position, StreamKind kind, float value) {
    Stream& stream = streams_.at(static_cast<std::size_t>(out));
    stream.pending = true;
    stream.position = position;
    stream.next_kind = kind;
    stream.next_value = value;
}

// Counts the switches the next runBlock will announce; ask before that block, since it clears the
// pending marks.
int CheckSource::announcementsDue() const {
    return static_cast<int>(std::count_if(streams_.begin(), streams_.end(), &CheckSource::announces));
}

void CheckSource::announce(int out, int64_t clock) {
    const Stream& stream = streams_[static_cast<std::size_t>(out)];
    PinEvent event;
    event.clock = clock;
    // The status comes from the current kind, so a switch must be stored in the stream before
    // announce() is called.
    event.status = stream.kind == StreamKind::Constant ? 1 : 2;
    event.carries_value = false;
    pins_[static_cast<std::size_t>(out)].status = event.status;
    engine_.route(*this, out, event);
}

void CheckSource::start() {
    for (int out = 0; out < static_cast<int>(streams_.size()); ++out) announce(out, engine_.clock());
}

// Covers the half-open range [from, to), so equal bounds write nothing and draw no random numbers.
void CheckSource::fill(int out, int from, int to) {
    const Stream& stream = streams_[static_cast<std::size_t>(out)];
    float* buffer = pins_[static_cast<std::size_t>(out)].buffer;
    for (int i = from; i < to; ++i) {
        switch (stream.kind) {
            case StreamKind::Constant: buffer[i] = stream.value; break;
            case StreamKind::Noise: buffer[i] = static_cast<float>(random_.uniform(-1.0, 1.0)); break;
            case StreamKind::Hostile: buffer[i] = hostileSample(random_); break;
        }
    }
}

void CheckSource::runBlock(int64_t clock, int count) {
    for (int out = 0; out < static_cast<int>(streams_.size()); ++out) {
        Stream& stream = streams_[static_cast<std::size_t>(out)];
        if (!stream.pending) {
            fill(out, 0, count);
            continue;
        }
        // With a block of 64, position 100 switches at sample 63 and position -5 at sample 0, so a
        // pending change always lands in this block.
        const int at = std::clamp(stream.position, 0, count - 1);
        fill(out, 0, at);
        // Decided before the stream is updated, because announces() compares the old kind with the
        // next one and needs the pending mark.
        const bool tell = announces(stream);
        stream.kind = stream.next_kind;
        stream.value = stream.next_value;
        stream.pending = false;
        // The event carries the absolute time of the switch: clock 1000 with `at` 16 gives 1016,
        // the first sample of the new signal.
        if (tell) announce(out, clock + at);
        fill(out, at, count);
    }
}

}  // namespace vorlane::host::check
