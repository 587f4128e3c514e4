#pragma once
// What the check feeds a module. Its signal source: one audio output per audio input of the
// module under check, each a seeded stream that holds a constant (announced as one change) or
// streams ordinary noise or hostile samples (NaN, infinities, denormals, huge values), switching
// at chosen positions. And random values for every kind of input: ordinary ones (finite, what a
// patch could hold) and hostile ones (NaN, infinities, denormals, huge numbers, out-of-list
// enumerations, empty and overlong texts, random MIDI and blobs).
#include <cstdint>
#include <vector>

#include "host/check/check_random.h"
#include "host/engine/instance.h"
#include "host/pins/module_info.h"
#include "host/pins/pin_value.h"

namespace vorlane::host::check {

enum class StreamKind { kConstant, kNoise, kHostile };

class CheckSource final : public Instance {
public:
    CheckSource(EngineServices& engine, int outputs, uint64_t seed);

    // From `position` of the next block on, output `out` becomes `kind` (a constant: `value`).
    // The change is announced to the wired input when it changes what the input sees: a new
    // constant (one change) or a switch between constant and streaming.
    void schedule(int out, int position, StreamKind kind, float value = 0.0f);
    // How many announcements the next block will make (each wakes the input it reaches).
    int announcementsDue() const;

    void start() override;
    void runBlock(int64_t clock, int count) override;

private:
    struct Stream {
        StreamKind kind = StreamKind::kConstant;
        float value = 0.0f;
        bool pending = false;
        int position = 0;
        StreamKind next_kind = StreamKind::kConstant;
        float next_value = 0.0f;
    };
    static bool announces(const Stream& stream);
    void fill(int out, int from, int to);
    void announce(int out, int64_t clock);

    std::vector<Stream> streams_;
    Random random_;
};

// One sample of a hostile stream: mostly ordinary, often special.
float hostileSample(Random& random);

// `hostile`: the number may be non-finite or huge (audio constants and float pins).
PinValue randomValue(const PinInfo& pin, Random& random, bool hostile);

}  // namespace vorlane::host::check
