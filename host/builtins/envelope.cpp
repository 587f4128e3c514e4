// "envelope": an attack-decay-sustain-release envelope on "Out" (0..1) driven by "Gate", so
// that a multiplier can serve as a voice's amplifier. "Attack", "Decay", "Release" are in
// seconds, "Sustain" a level 0..1.
//
// The gate is high while its input is above 0. Each rising gate restarts the attack from the
// present level (no click when a voice is taken again during its release): the level rises
// by 1/(Attack x rate) a sample until it reaches 1, falls by (1 - Sustain)/(Decay x rate) a
// sample to Sustain and holds there while the gate stays high; a falling gate releases it
// from where it is to 0 in Release seconds. Segments are straight lines, worked out in double
// precision; a time of 0 (or below, or not a number) jumps at once.
//
// "Hold" (the sustain pedal) keeps a note held: while it is above 0, a gate that falls does not
// release the envelope; the release starts when Hold falls (unless the gate has risen again).
// A gate that rises while Hold is up starts a note as always.
//
// "Out" streams while it moves and announces one change when it settles (on Sustain or on 0),
// so that modules downstream may rest while a note is held or silent.
#include <algorithm>
#include <cmath>
#include <memory>

#include "host/builtins/registry.h"
#include "host/builtins/source_base.h"
#include "host/pins/pin_defaults.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

enum Pin { kGate, kAttack, kDecay, kSustain, kRelease, kOut, kHold };

enum class Stage { kIdle, kAttack, kDecay, kSustain, kRelease };

class Envelope final : public Instance {
public:
    Envelope(EngineServices& engine, std::string name) : Instance(engine, std::move(name), envelopeModule().info) {
        for (const PinInfo& pin : info_.pins) setInitialValue(pin.index, defaultValue(pin));
    }

    void start() override {
        takeDueEvents(engine_.clock() + 1, due_);  // first values that came while sources opened
        for (const PinEvent& event : due_) apply(event, 0);
        status_ = 1;
        announce(engine_.clock());
    }

    void runBlock(int64_t clock, int count) override {
        refreshConstantInputs();
        takeDueEvents(clock + count, due_);
        // An unwired gate's new values are in its buffer from their sample on before any runs.
        for (const PinEvent& event : due_)
            if (isSignal(event.pin))
                apply(event, static_cast<int>(std::clamp<int64_t>(event.clock - clock, 0, count - 1)));
        int position = 0;
        for (const PinEvent& event : due_) {
            if (isSignal(event.pin)) continue;
            const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
            generate(clock, position, at);
            position = at;
            apply(event, at);
        }
        generate(clock, position, count);
    }

private:
    static bool isSignal(int pin) { return pin == kGate || pin == kHold; }

    void apply(const PinEvent& event, int offset) {
        PinState& state = pins_[static_cast<std::size_t>(event.pin)];
        if (!event.carries_value) return;
        if (isSignal(event.pin)) {
            if (!state.connected) applyConstant(state, event.value.number, offset);
            return;
        }
        state.value = event.value;
    }

    // A time pin in seconds: 0 for no time at all (jump at once), also for values below 0 or NaN.
    double seconds(Pin pin) const {
        const double value = pins_[pin].value.number;
        return std::isfinite(value) && value > 0.0 ? value : 0.0;
    }
    double sustain() const {
        const double value = pins_[kSustain].value.number;
        return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    }
    double samplesOf(Pin pin) const { return seconds(pin) * engine_.settings().sample_rate; }

    // `key` is the gate's own level; the pedal keeps a note that was held held.
    void step(bool key, bool pedal) {
        const bool gate = key || (pedal && gate_);
        if (gate && !gate_) stage_ = Stage::kAttack;
        if (!gate && gate_ && stage_ != Stage::kIdle) {
            stage_ = Stage::kRelease;
            const double samples = samplesOf(kRelease);
            release_step_ = samples > 1.0 ? level_ / samples : level_;
        }
        gate_ = gate;
        switch (stage_) {
            case Stage::kIdle: level_ = 0.0; break;
            case Stage::kAttack: {
                const double samples = samplesOf(kAttack);
                level_ = samples > 1.0 ? level_ + 1.0 / samples : 1.0;
                if (level_ >= 1.0 - kArrived) {
                    level_ = 1.0;
                    stage_ = Stage::kDecay;
                }
                break;
            }
            case Stage::kDecay: {
                const double samples = samplesOf(kDecay);
                const double target = sustain();
                level_ = samples > 1.0 ? level_ - (1.0 - target) / samples : target;
                if (level_ <= target + kArrived) {
                    level_ = target;
                    stage_ = Stage::kSustain;
                }
                break;
            }
            case Stage::kSustain: level_ = sustain(); break;
            case Stage::kRelease:
                level_ -= release_step_;
                if (level_ <= kArrived) {
                    level_ = 0.0;
                    stage_ = Stage::kIdle;
                }
                break;
        }
    }

    // A segment has arrived when this close to its end: sums of steps such as 10 x 0.1 fall
    // short of 1 by a rounding error, which must not cost one more sample.
    static constexpr double kArrived = 1e-9;

    void generate(int64_t clock, int from, int to) {
        const float* gate = pins_[kGate].buffer;
        const float* hold = pins_[kHold].buffer;
        float* out = pins_[kOut].buffer;
        for (int i = from; i < to; ++i) {
            step(gate[i] > 0.0f, hold[i] > 0.0f);
            const auto value = static_cast<float>(level_);
            // Moving while attacking or decaying, or releasing towards 0; settled otherwise.
            const bool moving = stage_ == Stage::kAttack || stage_ == Stage::kDecay || stage_ == Stage::kRelease;
            const int status = moving ? 2 : 1;
            const bool announced = status != status_ || (status == 1 && value != out_value_);
            status_ = status;
            out_value_ = value;
            out[i] = value;
            if (announced) announce(clock + i);
        }
    }

    void announce(int64_t clock) {
        PinEvent event;
        event.clock = clock;
        event.status = status_;
        event.carries_value = false;
        pins_[kOut].status = status_;
        pins_[kOut].value.number = static_cast<double>(out_value_);
        engine_.route(*this, kOut, event);
    }

    Stage stage_ = Stage::kIdle;
    bool gate_ = false;
    double level_ = 0.0;
    double release_step_ = 0.0;
    int status_ = 1;
    float out_value_ = 0.0f;
};

void checkPins(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    for (const char* name : {"Attack", "Decay", "Release"}) {
        const auto pin = pins.find(name);
        if (pin != pins.end() && !(pin->second.number >= 0.0 && std::isfinite(pin->second.number)))
            throw HostError("pin \"" + instance + "." + name + "\" takes seconds, 0 or more");
    }
    const auto level = pins.find("Sustain");
    if (level != pins.end() && !(level->second.number >= 0.0 && level->second.number <= 1.0))
        throw HostError("pin \"" + instance + ".Sustain\" takes a level 0..1");
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "envelope";
    module.info.about = "built-in envelope: attack, decay, sustain and release on a gate";
    module.info.pins = {builtinPin(kGate, "Gate", Direction::kIn, PinKind::kAudio, "0"),
                        builtinPin(kAttack, "Attack", Direction::kIn, PinKind::kFloat, "0.01"),
                        builtinPin(kDecay, "Decay", Direction::kIn, PinKind::kFloat, "0.2"),
                        builtinPin(kSustain, "Sustain", Direction::kIn, PinKind::kFloat, "0.7"),
                        builtinPin(kRelease, "Release", Direction::kIn, PinKind::kFloat, "0.3"),
                        builtinPin(kOut, "Out", Direction::kOut, PinKind::kAudio, "0"),
                        builtinPin(kHold, "Hold", Direction::kIn, PinKind::kAudio, "0")};
    module.check_patch_pins = checkPins;
    module.make = [](EngineServices& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<Envelope>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& envelopeModule() {
    static const BuiltinModule kModule = describe();
    return kModule;
}

}  // namespace vorlane::host
