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

#include "host/builtins/registry.h"
#include "host/builtins/source_base.h"
#include "host/builtins/stepped_source.h"
#include "host/engine/voice_table.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

constexpr int kVoices = 8;

enum Pin { kMidiIn, kChannel, kVoice, kPitch, kGate, kVelocity };
constexpr int kFirstOutput = kPitch;
constexpr int kOutputs = 3;

class MidiVoice final : public SteppedSource<kOutputs> {
public:
    MidiVoice(EngineServices& engine, std::string name)
        : SteppedSource(engine, std::move(name), midiVoiceModule().info, kFirstOutput) {}

private:
    void apply(int pin, const PinValue& value) override {
        if (pin == kMidiIn) voices_.receive(value.bytes, static_cast<int>(pins_[kChannel].value.number));
    }

    Outputs outputsNow() const override {
        const double chosen = pins_[kVoice].value.number;
        if (!(chosen >= 0.0 && chosen < kVoices)) return {0.5f, 0.0f, 0.0f};  // no such voice: silent
        const VoiceSlot& voice = voices_[static_cast<int>(chosen)];
        return {voice.pitch(), voice.gate(), voice.level()};
    }

    VoiceTable voices_{kVoices};
};

void checkPins(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    checkChannelPin(instance, pins);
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
