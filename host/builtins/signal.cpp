// "signal": a test signal on "Out" — "Shape" (sine, saw, square, noise, constant),
// "Frequency" (Hz), "Level", then "Scale" and "Offset" for a control signal around a centre:
// Out = Scale x (Level x shape) + Offset, in sample values (0.1 is 1 V), in single precision.
// At their defaults (1 and 0) the wave is left as it is, bit for bit. It streams, except
// "constant", which announces one change.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/builtins/registry.h"
#include "host/builtins/source_base.h"
#include "host/text/host_error.h"
#include "host/text/nearest_names.h"

namespace vorlane::host {

namespace {

const std::vector<std::string> kShapes = {"sine", "saw", "square", "noise", "constant"};

class SignalSource final : public SourceBase {
public:
    SignalSource(EngineServices& engine, std::string name) : SourceBase(engine, std::move(name), signalModule().info) {
        pins_[0].value.text = "sine";
        pins_[1].value.number = 440.0;
        pins_[2].value.number = 1.0;
        pins_[3].value.number = 1.0;
        pins_[4].value.number = 0.0;
    }
    void start() override { changed(engine_.clock()); }

private:
    void changed(int64_t clock) override {
        const bool constant = pins_[0].value.text == "constant";
        announce(constant ? 1 : 2, clock);
    }
    void generate(int from, int to) override {
        const std::string& shape = pins_[0].value.text;
        const double step = pins_[1].value.number / static_cast<double>(engine_.sampleRate());
        const auto level = static_cast<float>(pins_[2].value.number);
        float* buffer = out();
        for (int i = from; i < to; ++i) {
            float sample = level;
            if (shape == "sine") {
                sample = level * static_cast<float>(std::sin(2.0 * std::numbers::pi * phase_));
            } else if (shape == "saw") {
                double shifted = phase_ + 0.5;
                shifted -= std::floor(shifted);
                sample = level * static_cast<float>(2.0 * shifted - 1.0);
            } else if (shape == "square") {
                sample = phase_ < 0.5 ? level : -level;
            } else if (shape == "noise") {
                noise_ = noise_ * 1664525u + 1013904223u;  // fixed seed: the same noise every run
                sample = level * (static_cast<float>(noise_ >> 8) * (2.0f / 16777216.0f) - 1.0f);
            }
            buffer[i] = sample;
            phase_ += step;
            phase_ -= std::floor(phase_);
        }
        const auto scale = static_cast<float>(pins_[3].value.number);
        const auto offset = static_cast<float>(pins_[4].value.number);
        if (scale == 1.0f && offset == 0.0f) return;  // keeps -0 and every bit as they were
        for (int i = from; i < to; ++i) buffer[i] = scale * buffer[i] + offset;
    }
    double phase_ = 0.0;
    uint32_t noise_ = 22222u;
};

void checkShape(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    const auto shape = pins.find("Shape");
    if (shape == pins.end()) return;
    const std::string& text = shape->second.text;
    if (std::find(kShapes.begin(), kShapes.end(), text) != kShapes.end()) return;
    throw HostError("pin \"" + instance + ".Shape\": unknown shape \"" + text + "\"" + didYouMean(text, kShapes) +
                    " (sine, saw, square, noise or constant)");
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "signal";
    module.info.about = "built-in test signal";
    module.info.pins = {
        builtinPin(0, "Shape", Direction::kIn, PinKind::kText, "sine", "sine,saw,square,noise,constant"),
        builtinPin(1, "Frequency", Direction::kIn, PinKind::kFloat, "440"),
        builtinPin(2, "Level", Direction::kIn, PinKind::kFloat, "1"),
        builtinPin(3, "Scale", Direction::kIn, PinKind::kFloat, "1"),
        builtinPin(4, "Offset", Direction::kIn, PinKind::kFloat, "0"),
        builtinPin(5, "Out", Direction::kOut, PinKind::kAudio, "0")};
    module.check_patch_pins = checkShape;
    module.make = [](EngineServices& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<SignalSource>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& signalModule() {
    static const BuiltinModule kModule = describe();
    return kModule;
}

}  // namespace vorlane::host
