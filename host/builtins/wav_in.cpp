// "wav-in": plays one channel of a WAV file on "Out" — "File" (read whole at start),
// "Channel" (0 = first) — then zeros after its end.
#include <sndfile.h>

#include <filesystem>
#include <vector>

#include "host/builtins/registry.h"
#include "host/builtins/source_base.h"
#include "host/host_error.h"

namespace vorlane::host {

namespace {

class WavInSource final : public SourceBase {
public:
    WavInSource(Engine& engine, std::string name) : SourceBase(engine, std::move(name), wavInModule().info) {}

    void start() override {
        const std::string& file = pins_[0].value.text;
        SF_INFO format{};
        SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &format);
        if (sound == nullptr)
            throw HostError("wav-in \"" + name_ + "\": cannot read \"" + file + "\": " + sf_strerror(nullptr));
        std::vector<float> frames(static_cast<std::size_t>(format.frames) * static_cast<std::size_t>(format.channels));
        const sf_count_t read = sf_readf_float(sound, frames.data(), format.frames);
        sf_close(sound);
        const int channel = static_cast<int>(pins_[1].value.number);
        if (channel < 0 || channel >= format.channels)
            throw HostError("wav-in \"" + name_ + "\": \"" + file + "\" has no channel " + std::to_string(channel));
        samples_.resize(static_cast<std::size_t>(read));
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
                if (position_ == samples_.size()) ended_at_ = i + 1;
            } else {
                buffer[i] = 0.0f;
            }
        }
    }
    void runBlock(int64_t clock, int count) override {
        ended_at_ = -1;
        SourceBase::runBlock(clock, count);
        if (ended_at_ >= 0) announce(1, clock + ended_at_);
    }
    std::vector<float> samples_;
    std::size_t position_ = 0;
    int ended_at_ = -1;
};

// The file must be named and exist before anything runs.
void checkFile(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    const auto file = pins.find("File");
    if (file == pins.end()) throw HostError("instance \"" + instance + "\" (wav-in) needs its pin \"File\"");
    if (!std::filesystem::is_regular_file(file->second.text))
        throw HostError("pin \"" + instance + ".File\": file \"" + file->second.text + "\" does not exist");
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "wav-in";
    module.info.about = "built-in WAV file player";
    module.info.pins = {builtinPin(0, "File", Direction::In, PinKind::Text, "", "wav", 16),
                        builtinPin(1, "Channel", Direction::In, PinKind::Integer, "0"),
                        builtinPin(2, "Out", Direction::Out, PinKind::Audio, "0")};
    module.check_patch_pins = checkFile;
    module.make = [](Engine& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<WavInSource>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& wavInModule() {
    static const BuiltinModule module = describe();
    return module;
}

}  // namespace vorlane::host
