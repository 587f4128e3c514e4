// "midi-voice": one voice of a MIDI stream as control signals. "MIDI In" takes the stream;
// "Channel" (-1 every channel, 0..15 one) and "Voice" (0..7) choose what it follows; "Pitch"
// (0.1 per volt, 1 V per octave, note 69 = 5 V = 0.5), "Gate" (1 while the voice's note is
// held, else 0) and "Velocity" (0..1) come out.
//
// Every instance keeps the same table of 8 voices by the rule of host/engine/voice_table.h (the
// one voice sections use), so instances 0..N-1 on one source play N-voice polyphony without
// sharing state.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "host/builtins/registry.h"
#include "host/builtins/source_base.h"
#include "host/engine/voice_table.h"
#include "host/pins/midi_message.h"
#include "host/pins/pin_defaults.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

constexpr int kVoices = 8;

enum Pin { kMidiIn, kChannel, kVoice, kPitch, kGate, kVelocity };
constexpr int kFirstOutput = kPitch;
constexpr int kOutputs = 3;

class MidiVoice final : public Instance {
public:
    MidiVoice(EngineServices& engine, std::string name) : Instance(engine, std::move(name), midiVoiceModule().info) {
        for (const PinInfo& pin : info_.pins) setInitialValue(pin.index, defaultValue(pin));
    }

    void start() override {
        outputs_ = outputsNow();
        for (int i = 0; i < kOutputs; ++i) announce(kFirstOutput + i, engine_.clock());
        // Messages that reached the input while its sources opened.
        takeDueEvents(engine_.clock() + 1, due_);
        for (const PinEvent& event : due_) apply(event);
        changed(engine_.clock());
    }

    void runBlock(int64_t clock, int count) override {
        takeDueEvents(clock + count, due_);
        int position = 0;
        for (const PinEvent& event : due_) {
            const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
            fill(position, at);
            position = at;
            apply(event);
            changed(clock + at);
        }
        fill(position, count);
    }

private:
    void apply(const PinEvent& event) {
        PinState& state = pins_[static_cast<std::size_t>(event.pin)];
        if (!event.carries_value) return;
        if (event.pin != kMidiIn) {
            state.value = event.value;
            return;
        }
        state.value = event.value;
        receive(event.value.bytes);
    }

    void receive(std::span<const uint8_t> bytes) {
        voices_.receive(bytes, static_cast<int>(pins_[kChannel].value.number));
    }

    std::array<float, kOutputs> outputsNow() const {
        const double chosen = pins_[kVoice].value.number;
        if (!(chosen >= 0.0 && chosen < kVoices)) return {0.5f, 0.0f, 0.0f};  // no such voice: silent
        const VoiceSlot& voice = voices_[static_cast<int>(chosen)];
        return {voice.pitch(), voice.gate(), voice.level()};
    }

    // Outputs whose value changed announce it at `clock` (one change each).
    void changed(int64_t clock) {
        const std::array<float, kOutputs> now = outputsNow();
        for (int i = 0; i < kOutputs; ++i) {
            if (now[static_cast<std::size_t>(i)] == outputs_[static_cast<std::size_t>(i)]) continue;
            outputs_[static_cast<std::size_t>(i)] = now[static_cast<std::size_t>(i)];
            announce(kFirstOutput + i, clock);
        }
    }

    void announce(int pin, int64_t clock) {
        PinEvent event;
        event.clock = clock;
        event.status = 1;
        event.carries_value = false;
        pins_[static_cast<std::size_t>(pin)].status = 1;
        pins_[static_cast<std::size_t>(pin)].value.number =
            static_cast<double>(outputs_[static_cast<std::size_t>(pin - kFirstOutput)]);
        engine_.route(*this, pin, event);
    }

    void fill(int from, int to) {
        for (int i = 0; i < kOutputs; ++i) {
            float* buffer = pins_[static_cast<std::size_t>(kFirstOutput + i)].buffer;
            std::fill(buffer + from, buffer + to, outputs_[static_cast<std::size_t>(i)]);
        }
    }

    VoiceTable voices_{kVoices};
    std::array<float, kOutputs> outputs_{};
};

void checkPins(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    if (const auto channel = pins.find("Channel"); channel != pins.end()) {
        const double value = channel->second.number;
        if (value < -1.0 || value > 15.0)
            throw HostError("pin \"" + instance + ".Channel\": " + std::to_string(static_cast<int>(value)) +
                            " is not -1 (every channel) or a channel 0..15");
    }
    if (const auto voice = pins.find("Voice"); voice != pins.end()) {
        const double value = voice->second.number;
        if (value < 0.0 || value >= kVoices)
            throw HostError("pin \"" + instance + ".Voice\": " + std::to_string(static_cast<int>(value)) +
                            " is not a voice 0..7");
    }
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "midi-voice";
    module.info.about = "built-in MIDI voice: pitch, gate and velocity of voice 0..7 of a MIDI stream";
    module.info.pins = {builtinPin(kMidiIn, "MIDI In", Direction::kIn, PinKind::kMidi, ""),
                        builtinPin(kChannel, "Channel", Direction::kIn, PinKind::kInteger, "-1", "range -1,15"),
                        builtinPin(kVoice, "Voice", Direction::kIn, PinKind::kInteger, "0", "range 0,7"),
                        builtinPin(kPitch, "Pitch", Direction::kOut, PinKind::kAudio, "5"),
                        builtinPin(kGate, "Gate", Direction::kOut, PinKind::kAudio, "0"),
                        builtinPin(kVelocity, "Velocity", Direction::kOut, PinKind::kAudio, "0")};
    module.check_patch_pins = checkPins;
    module.make = [](EngineServices& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<MidiVoice>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& midiVoiceModule() {
    static const BuiltinModule kModule = describe();
    return kModule;
}

}  // namespace vorlane::host
