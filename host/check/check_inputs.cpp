/*
 * Makes the input for checking a module: audio streams that can change at a chosen sample, and
 * single random pin values. CheckSource keeps one Stream per output; schedule stores a change, and
 * the next runBlock carries it out and announces it if the output starts streaming or takes a new
 * constant. Its outputs share one random generator, so the order of the fills decides which
 * numbers each gets. randomValue picks a helper by the pin's kind, and its hostile flag widens the
 * numeric kinds only.
 */
#include "host/check/check_inputs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "host/text/enum_list_text.h"

namespace vorlane::host::check {

namespace {

// Pin i belongs to stream i: CheckSource uses one number to index both its pins and its streams.
ModuleInfo sourceInfo(int outputs) {
    ModuleInfo info;
    info.name = info.id = "check source";
    for (int i = 0; i < outputs; ++i) {
        PinInfo pin;
        pin.index = i;
        pin.name = "Out " + std::to_string(i + 1);
        pin.direction = Direction::kOut;
        pin.kind = PinKind::kAudio;
        pin.datatype = 5;
        info.pins.push_back(pin);
    }
    return info;
}

}  // namespace

// Of ten draws, four take a special value, one any bit pattern, one a number within 1e4 of zero,
// and four an ordinary sample from -1 to 1. Bad values thus arrive scattered among normal ones.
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
    // Reinterprets the bits instead of converting the number, so NaNs with odd payloads,
    // infinities and denormals can all come up.
    if (choice == 4) return std::bit_cast<float>(static_cast<uint32_t>(random.next()));
    if (choice == 5) return static_cast<float>(random.uniform(-1e4, 1e4));
    return static_cast<float>(random.uniform(-1.0, 1.0));
}

CheckSource::CheckSource(EngineServices& engine, int outputs, uint64_t seed)
    : Instance(engine, "check source", sourceInfo(outputs)),
      streams_(static_cast<std::size_t>(outputs)),
      random_(seed) {}

// Compares the stream's present kind with its next one, so it must be asked before the change is
// applied. Noise to hostile stays streaming and is not announced; constant to noise is, and so is
// any change to a constant, even one of the same value.
bool CheckSource::announces(const Stream& stream) {
    if (!stream.pending) return false;
    if (stream.next_kind == StreamKind::kConstant) return true;  // a new constant: one change
    return stream.kind == StreamKind::kConstant;                 // starts streaming
}

// Holds one change per output: a second call before the next runBlock replaces the first.
// `position` counts samples from the start of that block, and `value` matters only for a constant.
// An output that does not exist throws.
void CheckSource::schedule(int out, int position, StreamKind kind, float value) {
    Stream& stream = streams_.at(static_cast<std::size_t>(out));
    stream.pending = true;
    stream.position = position;
    stream.next_kind = kind;
    stream.next_value = value;
}

// Meaningful between schedule and runBlock, which clears the pending changes as it applies them.
int CheckSource::announcementsDue() const {
    return static_cast<int>(std::count_if(streams_.begin(), streams_.end(), &CheckSource::announces));
}

void CheckSource::announce(int out, int64_t clock) {
    const Stream& stream = streams_[static_cast<std::size_t>(out)];
    PinEvent event;
    event.clock = clock;
    // Reads the present kind, so a change must already be applied when this is called: 1 for a
    // held value, 2 for a stream.
    event.status = stream.kind == StreamKind::kConstant ? 1 : 2;
    event.carries_value = false;
    pins_[static_cast<std::size_t>(out)].status = event.status;
    engine_.route(*this, out, event);
}

void CheckSource::start() {
    // Tells the kind each output has now; a change scheduled earlier stays pending until runBlock.
    for (int out = 0; out < static_cast<int>(streams_.size()); ++out) announce(out, engine_.clock());
}

void CheckSource::fill(int out, int from, int to) {
    const Stream& stream = streams_[static_cast<std::size_t>(out)];
    float* buffer = pins_[static_cast<std::size_t>(out)].buffer;
    for (int i = from; i < to; ++i) {
        switch (stream.kind) {
            case StreamKind::kConstant: buffer[i] = stream.value; break;
            case StreamKind::kNoise: buffer[i] = static_cast<float>(random_.uniform(-1.0, 1.0)); break;
            case StreamKind::kHostile: buffer[i] = hostileSample(random_); break;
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
        // A position beyond the block moves to its last sample: 100 in a block of 64 becomes 63,
        // leaving samples 0 to 62 to the old kind. `count` must be at least 1, or the clamp's
        // limits would be reversed.
        const int at = std::clamp(stream.position, 0, count - 1);
        fill(out, 0, at);
        // Asked before the lines below overwrite the old kind and clear `pending`, since the
        // answer depends on both.
        const bool tell = announces(stream);
        stream.kind = stream.next_kind;
        stream.value = stream.next_value;
        stream.pending = false;
        if (tell) announce(out, clock + at);
        fill(out, at, count);
    }
}

// Random values.

namespace {

// Texts never hold a path separator, so that a module that writes files named by its pins
// writes them inside the check's own folder.
std::string randomText(Random& random) {
    switch (random.below(6)) {
        case 0: return "";
        case 1: return std::string(static_cast<std::size_t>(random.between(256, 70000)), 'x');  // overlong
        case 2: {  // any bytes but separators and NUL: control characters, broken UTF-8
            std::string text(static_cast<std::size_t>(random.between(1, 40)), ' ');
            for (char& c : text) {
                c = static_cast<char>(random.between(1, 255));
                if (c == '/' || c == '\\') c = '_';
            }
            return text;
        }
        case 3: return "wave.wav";
        case 4: return "no such file.wav";
        default: {
            std::string text(static_cast<std::size_t>(random.between(1, 12)), ' ');
            for (char& c : text) c = static_cast<char>('a' + random.below(26));
            return text;
        }
    }
}

std::vector<uint8_t> randomBytes(Random& random, std::size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random.below(256));
    return bytes;
}

std::vector<uint8_t> randomMidi(Random& random) {
    switch (random.below(5)) {
        case 0: return {};
        case 1: return randomBytes(random, static_cast<std::size_t>(random.between(1, 8)));  // garbage
        case 2: {  // a system-exclusive message, sometimes unterminated
            std::vector<uint8_t> bytes = randomBytes(random, static_cast<std::size_t>(random.between(1, 300)));
            // With the top bit cleared, no byte inside the message can pass for a status byte:
            // 0xC5 becomes 0x45.
            for (uint8_t& byte : bytes) byte &= 0x7F;
            bytes.insert(bytes.begin(), 0xF0);
            if (random.chance(0.7)) bytes.push_back(0xF7);
            return bytes;
        }
        default: {  // a channel message, sometimes short of its data bytes
            // Gives 0x80 to 0xEF, the channel statuses. With 0 to 2 data bytes the message can
            // also have one too many, as when 0xC0 gets two.
            std::vector<uint8_t> bytes{static_cast<uint8_t>(0x80 + random.below(0x70))};
            const int data = random.below(3);
            for (int i = 0; i < data; ++i) bytes.push_back(static_cast<uint8_t>(random.below(128)));
            return bytes;
        }
    }
}

double ordinaryNumber(Random& random) {
    switch (random.below(8)) {
        case 0: return 0.0;
        case 1: return 1.0;
        case 2: return random.uniform(-1e4, 1e4);
        default: return random.uniform(-20.0, 20.0);
    }
}

double hostileNumber(Random& random) {
    if (random.chance(0.15)) return random.chance(0.5) ? 1e300 : -1e300;  // beyond float
    return static_cast<double>(hostileSample(random));
}

// For a pin with list entries and no hostile values, about 60% of draws come from the list, 20%
// from kOdd and 20% from the wide range. The last two may still hit a listed value by chance.
double enumValue(const PinInfo& pin, Random& random, bool hostile) {
    const EnumList list = EnumList::parse(pin.extra);
    if (hostile && random.chance(0.2)) return hostileNumber(random);
    // The test for entries comes first because an empty list has nothing to pick from.
    if (!list.entries().empty() && random.chance(0.6)) return random.pick(list.entries()).value;
    constexpr int kOdd[] = {-1, -32768, 32767, 100, 1000};
    if (random.chance(0.5)) return random.pick(kOdd);
    return static_cast<double>(random.between(-40000, 40000));
}

double integerValue(Random& random, bool hostile) {
    if (hostile && random.chance(0.2)) return hostileNumber(random);
    // Includes both ends of the 32-bit range, and 127 and 128, either side of the signed 8-bit
    // limit.
    constexpr double kOdd[] = {0.0, 1.0, -1.0, 2147483647.0, -2147483648.0, 127.0, 128.0};
    if (random.chance(0.4)) return random.pick(kOdd);
    return static_cast<double>(random.between(-1000, 1000));
}

}  // namespace

// Fills only the field that fits the pin's kind and leaves the others at their defaults. Texts,
// MIDI and blobs ignore `hostile`: they can be malformed or overlong either way.
PinValue randomValue(const PinInfo& pin, Random& random, bool hostile) {
    PinValue value;
    switch (pin.kind) {
        // The factor brings the usual range of -20 to 20 down to -1 to 1; the rarer draws up to
        // 1e4 still reach 500.
        case PinKind::kAudio: value.number = hostile ? hostileNumber(random) : ordinaryNumber(random) * 0.05; break;
        case PinKind::kFloat:
            // Even when hostile, about half the draws stay ordinary, so the module also meets bad
            // values after usable ones.
            value.number = hostile && random.chance(0.5) ? hostileNumber(random) : ordinaryNumber(random);
            break;
        case PinKind::kEnum: value.number = enumValue(pin, random, hostile); break;
        case PinKind::kInteger: value.number = integerValue(random, hostile); break;
        case PinKind::kText: value.text = randomText(random); break;
        case PinKind::kMidi: value.bytes = randomMidi(random); break;
        case PinKind::kBlob:
            // About one blob in ten is large, at least 4096 bytes; the rest have at most 64 and
            // may be empty.
            value.bytes =
                randomBytes(random, random.chance(0.1) ? static_cast<std::size_t>(random.between(4096, 100000))
                                                       : static_cast<std::size_t>(random.between(0, 64)));
            break;
    }
    return value;
}

}  // namespace vorlane::host::check
