// "midi-controls": the performance controls of a MIDI stream as control signals, beside the
// notes (which the note router and the voices take). "MIDI In" takes the stream; "Channel" (-1
// every channel, 0..15 one) chooses what it follows; "Bend Range" is the pitch bend's reach in
// semitones (default 2). Out come "Bend" (1 V per octave: a full bend up of 2 semitones is
// 2/12 V, a sample value of 1/60), "Mod Wheel" (controller 1, 0..1), "Sustain" (controller 64: 1
// while the pedal is down, at 64 and above, else 0) and "Expression" (controller 11, 0..1, 1
// until one arrives). Reset All Controllers (121) returns them to rest; a bend outside a whole
// message is ignored.
#include <cstdint>
#include <memory>
#include <span>

#include "host/builtins/registry.h"
#include "host/builtins/source_base.h"
#include "host/builtins/stepped_source.h"
#include "host/pins/midi_message.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

enum Pin { kMidiIn, kChannel, kBendRange, kBend, kModWheel, kSustain, kExpression };
constexpr int kFirstOutput = kBend;
constexpr int kOutputs = 4;
constexpr double kMaxBendRange = 48.0;

class MidiControls final : public SteppedSource<kOutputs> {
public:
    MidiControls(EngineServices& engine, std::string name)
        : SteppedSource(engine, std::move(name), midiControlsModule().info, kFirstOutput) {}

private:
    void apply(int pin, const PinValue& value) override {
        if (pin == kMidiIn) receive(value.bytes);
    }

    void receive(std::span<const uint8_t> bytes) {
        if (bytes.size() < 3 || !isChannelMessage(bytes[0]) || bytes[1] >= 0x80 || bytes[2] >= 0x80) return;
        const double wanted = pins_[kChannel].value.number;
        if (wanted != -1.0 && wanted != (bytes[0] & 0x0F)) return;
        const int type = bytes[0] & 0xF0;
        if (type == 0xE0) {
            bend_ = (bytes[1] | (bytes[2] << 7)) - 8192;
        } else if (type == 0xB0) {
            switch (bytes[1]) {
                case 1: wheel_ = bytes[2]; break;
                case 11: expression_ = bytes[2]; break;
                case 64: pedal_ = bytes[2]; break;
                case 121: bend_ = 0, wheel_ = 0, pedal_ = 0, expression_ = 127; break;
                default: break;
            }
        }
    }

    Outputs outputsNow() const override {
        const double range = std::clamp(pins_[kBendRange].value.number, 0.0, kMaxBendRange);
        const double bend_volts = static_cast<double>(bend_) / 8192.0 * range / 12.0;
        return {static_cast<float>(bend_volts / 10.0), static_cast<float>(wheel_ / 127.0), pedal_ >= 64 ? 1.0f : 0.0f,
                static_cast<float>(expression_ / 127.0)};
    }

    int bend_ = 0;  // -8192 .. 8191
    int wheel_ = 0;
    int pedal_ = 0;
    int expression_ = 127;
};

void checkPins(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    checkChannelPin(instance, pins);
    if (const auto range = pins.find("Bend Range"); range != pins.end()) {
        const double value = range->second.number;
        if (!(value >= 0.0 && value <= kMaxBendRange))
            throw HostError("pin \"" + instance + ".Bend Range\": " + std::to_string(value) +
                            " is not a number of semitones 0..48");
    }
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "midi-controls";
    module.info.about = "built-in MIDI controls: pitch bend, mod wheel, sustain pedal and expression of a MIDI stream";
    module.info.pins = {builtinPin(kMidiIn, "MIDI In", Direction::kIn, PinKind::kMidi, ""),
                        builtinPin(kChannel, "Channel", Direction::kIn, PinKind::kInteger, "-1", "range -1,15"),
                        builtinPin(kBendRange, "Bend Range", Direction::kIn, PinKind::kFloat, "2"),
                        builtinPin(kBend, "Bend", Direction::kOut, PinKind::kAudio, "0"),
                        builtinPin(kModWheel, "Mod Wheel", Direction::kOut, PinKind::kAudio, "0"),
                        builtinPin(kSustain, "Sustain", Direction::kOut, PinKind::kAudio, "0"),
                        builtinPin(kExpression, "Expression", Direction::kOut, PinKind::kAudio, "10")};
    module.check_patch_pins = checkPins;
    module.make = [](EngineServices& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<MidiControls>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& midiControlsModule() {
    static const BuiltinModule kModule = describe();
    return kModule;
}

}  // namespace vorlane::host
