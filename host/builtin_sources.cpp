/*
 * Generates audio for two sources built into the host, a synthesised test signal and a player for
 * one channel of a sound file, and supplies their pin descriptions and factory. A shared base cuts
 * each block at its pin events and has the concrete source fill the stretches between them, so a
 * new value acts from its own sample on. Samples go straight into the output pin's buffer, while
 * status changes are routed through the engine as events. The player must be started before its
 * first block, because starting is what loads its samples.
 */
#include "host/builtin_sources.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/engine.h"
#include "host/host_error.h"

namespace vorlane::host {

namespace {

PinInfo pin(int index, const char* name, Direction direction, PinKind kind, const char* default_value,
            const char* extra = "", int flags = 0) {
    PinInfo info;
    info.index = index;
    info.name = name;
    info.direction = direction;
    info.kind = kind;
    info.default_value = default_value;
    info.extra = extra;
    info.flags = flags;
    return info;
}

// The sources address their inputs by position and reach their output as the last pin, so the
// order here is part of their code: "Out" must stay last.
ModuleInfo makeSignalInfo() {
    ModuleInfo info;
    info.name = info.id = "signal";
    info.about = "built-in test signal";
    info.pins = {pin(0, "Shape", Direction::In, PinKind::Text, "sine", "sine,saw,square,noise,constant"),
                 pin(1, "Frequency", Direction::In, PinKind::Float, "440"),
                 pin(2, "Level", Direction::In, PinKind::Float, "1"),
                 pin(3, "Out", Direction::Out, PinKind::Audio, "0")};
    return info;
}

ModuleInfo makeWavInInfo() {
    ModuleInfo info;
    info.name = info.id = "wav-in";
    info.about = "built-in WAV file player";
    info.pins = {pin(0, "File", Direction::In, PinKind::Text, "", "wav", 16),
                 pin(1, "Channel", Direction::In, PinKind::Integer, "0"),
                 pin(2, "Out", Direction::Out, PinKind::Audio, "0")};
    return info;
}

// Control inputs are plain values read at every sample; events split the block.
class SourceBase : public Instance {
public:
    using Instance::Instance;

    // Needs a count of at least 1, since the clamp's upper bound is count - 1. With clock 1000 and
    // count 64, an event at 1010 gives at = 10: samples 0 to 9 use the old value, sample 10 the
    // new one. A late event acts at the current position, never on samples already written.
    void runBlock(int64_t clock, int count) override {
        takeDueEvents(clock + count, due_);
        int position = 0;
        for (const PinEvent& event : due_) {
            const int at = static_cast<int>(std::clamp<int64_t>(event.clock - clock, position, count - 1));
            generate(position, at);
            position = at;
            PinState& state = pins_[static_cast<std::size_t>(event.pin)];
            if (event.carries_value) state.value = event.value;
            changed(clock + at);
        }
        generate(position, count);
    }

protected:
    // Fills the half-open range from..to, which is empty when two events share a sample.
    virtual void generate(int from, int to) = 0;
    // Runs after an event has been applied; by default a new pin value has no further effect.
    virtual void changed(int64_t) {}
    void announce(int status, int64_t clock) {
        PinEvent event;
        event.clock = clock;
        event.status = status;
        event.carries_value = false;
        pins_.back().status = status;
        engine_.route(*this, static_cast<int>(pins_.size()) - 1, event);
    }
    float* out() { return pins_.back().buffer; }
};

class SignalSource final : public SourceBase {
public:
    SignalSource(Engine& engine, std::string name) : SourceBase(engine, std::move(name), builtinInfo("signal")) {
        pins_[0].value.text = "sine";
        pins_[1].value.number = 440.0;
        pins_[2].value.number = 1.0;
    }
    void start() override { changed(engine_.clock()); }

private:
    // Status 1 marks a steady output and 2 a moving one. It is announced after every event, so a
    // new level on a constant signal is reported too.
    void changed(int64_t clock) override {
        const bool constant = pins_[0].value.text == "constant";
        announce(constant ? 1 : 2, clock);
    }
    void generate(int from, int to) override {
        const std::string& shape = pins_[0].value.text;
        const double step = pins_[1].value.number / static_cast<double>(engine_.sampleRate());
        const auto level = static_cast<float>(pins_[2].value.number);
        float* buffer = out();
        // The phase counts cycles and stays in 0..1; it advances for every shape, so changing
        // shape or frequency does not restart it. At 48000 Hz, 440 Hz adds about 0.00917 a sample.
        for (int i = from; i < to; ++i) {
            float sample = level;
            if (shape == "sine") {
                sample = level * static_cast<float>(std::sin(2.0 * std::numbers::pi * phase_));
            } else if (shape == "saw") {
                // Half a cycle of shift makes the saw start at 0 like the sine: phase 0.25 gives
                // 0.5, and phase 0.5 wraps to -1.
                double shifted = phase_ + 0.5;
                shifted -= std::floor(shifted);
                sample = level * static_cast<float>(2.0 * shifted - 1.0);
            } else if (shape == "square") {
                sample = phase_ < 0.5 ? level : -level;
            } else if (shape == "noise") {
                noise_ = noise_ * 1664525u + 1013904223u;  // fixed seed: the same noise every run
                // The top 24 bits fit a float exactly and scale to -1 up to just below 1.
                sample = level * (static_cast<float>(noise_ >> 8) * (2.0f / 16777216.0f) - 1.0f);
            }
            buffer[i] = sample;
            phase_ += step;
            phase_ -= std::floor(phase_);
        }
    }
    double phase_ = 0.0;
    uint32_t noise_ = 22222u;
};

class WavInSource final : public SourceBase {
public:
    WavInSource(Engine& engine, std::string name) : SourceBase(engine, std::move(name), builtinInfo("wav-in")) {}

    void start() override {
        const std::string& file = pins_[0].value.text;
        SF_INFO format{};
        SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &format);
        // With no handle to ask, a null argument makes libsndfile report why the open failed.
        if (sound == nullptr)
            throw HostError("wav-in \"" + name_ + "\": cannot read \"" + file + "\": " + sf_strerror(nullptr));
        std::vector<float> frames(static_cast<std::size_t>(format.frames) * static_cast<std::size_t>(format.channels));
        const sf_count_t read = sf_readf_float(sound, frames.data(), format.frames);
        // Closed before the channel check, so that its throw leaves no file open.
        sf_close(sound);
        const int channel = static_cast<int>(pins_[1].value.number);
        if (channel < 0 || channel >= format.channels)
            throw HostError("wav-in \"" + name_ + "\": \"" + file + "\" has no channel " + std::to_string(channel));
        samples_.resize(static_cast<std::size_t>(read));
        // Frames are interleaved: channel 1 of frame 3 in a stereo file is at index 7. Only the
        // frames actually read are kept.
        for (sf_count_t i = 0; i < read; ++i)
            samples_[static_cast<std::size_t>(i)] = frames[static_cast<std::size_t>(i * format.channels + channel)];
        announce(samples_.empty() ? 1 : 2, engine_.clock());
    }

private:
    void generate(int from, int to) override {
        float* buffer = out();
        for (int i = from; i < to; ++i) {
            if (position_ < samples_.size()) {
                buffer[i] = samples_[position_++];
                // The offset just past the last sample, where silence begins. It can equal the
                // block's count, which puts the announcement on the next block's first sample.
                if (position_ == samples_.size()) ended_at_ = i + 1;
            } else {
                buffer[i] = 0.0f;
            }
        }
    }
    void runBlock(int64_t clock, int count) override {
        // Reset once per block, not in generate, which may run several times in a block. With 100
        // samples and blocks of 64, the second block sets it to 36 and announces status 1 there,
        // once.
        ended_at_ = -1;
        SourceBase::runBlock(clock, count);
        if (ended_at_ >= 0) announce(1, clock + ended_at_);
    }
    std::vector<float> samples_;
    std::size_t position_ = 0;
    int ended_at_ = -1;
};

}  // namespace

bool isBuiltinSource(const std::string& module) { return module == "signal" || module == "wav-in"; }

// Any name other than "signal" yields the "wav-in" description, so check the name with
// isBuiltinSource first. The references stay valid because the objects are static.
const ModuleInfo& builtinInfo(const std::string& module) {
    static const ModuleInfo signal = makeSignalInfo();
    static const ModuleInfo wav_in = makeWavInInfo();
    return module == "signal" ? signal : wav_in;
}

// These names must match the branches in SignalSource::generate and the choices listed for the
// "Shape" pin.
bool isSignalShape(const std::string& shape) {
    return shape == "sine" || shape == "saw" || shape == "square" || shape == "noise" || shape == "constant";
}

std::unique_ptr<Instance> makeBuiltinSource(Engine& engine, const std::string& name, const std::string& module) {
    if (module == "signal") return std::make_unique<SignalSource>(engine, name);
    if (module == "wav-in") return std::make_unique<WavInSource>(engine, name);
    throw HostError("unknown built-in source \"" + module + "\"");
}

}  // namespace vorlane::host
