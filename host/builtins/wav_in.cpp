// "wav-in": plays one channel of a WAV file on "Out" — "File" (read whole at start),
// "Channel" (0 = first) — then zeros after its end.
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/float_file.h"
#include "common/float_to_int.h"
#include "host/builtins/registry.h"
#include "host/builtins/source_base.h"
#include "host/text/host_error.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

namespace {

// libsndfile's own ceiling; a header claiming more channels (or none) is not a sound file.
constexpr int kMaxChannels = 1024;

// A sound file open for reading: a regular file only (a FIFO or a device would block or never
// end), whose header libsndfile accepts, with 1 to 1024 channels. Throws HostError naming `who`.
class SoundFile {
public:
    SoundFile(const std::string& path, const std::string& who) : file_(path) {
        std::error_code error;
        if (!file_) {
            if (!std::filesystem::exists(path, error)) throw HostError(who + ": file \"" + path + "\" does not exist");
            throw HostError(who + ": \"" + path + "\" is not a regular file that can be read");
        }
        sound_ = sf_open_fd(fileno(file_.stream()), SFM_READ, &format_, SF_FALSE);
        if (sound_ == nullptr)
            throw HostError(who + ": cannot read \"" + path + "\" as a sound file: " + sf_strerror(nullptr));
        if (format_.channels < 1 || format_.channels > kMaxChannels)
            throw HostError(who + ": \"" + path + "\" claims " + std::to_string(format_.channels) +
                            " channels; a sound file has 1 to " + std::to_string(kMaxChannels));
        path_ = path;
    }
    ~SoundFile() {
        if (sound_ != nullptr) sf_close(sound_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* get() const { return sound_; }
    const SF_INFO& format() const { return format_; }
    const std::string& path() const { return path_; }

private:
    vorlane::RegularFile file_;
    SNDFILE* sound_ = nullptr;
    SF_INFO format_{};
    std::string path_;
};

// "Channel" counts from 0; compared as given, so that no value is converted before it is known to fit.
void checkChannel(const SoundFile& sound, double channel, const std::string& who) {
    const int channels = sound.format().channels;
    if (!(channel >= 0.0 && channel < static_cast<double>(channels)))
        throw HostError(who + ": \"" + sound.path() + "\" has " + std::to_string(channels) +
                        (channels == 1 ? " channel (0)" : " channels (0.." + std::to_string(channels - 1) + ")") +
                        ", not " + readableNumber(channel));
}

class WavInSource final : public SourceBase {
public:
    WavInSource(EngineServices& engine, std::string name) : SourceBase(engine, std::move(name), wavInModule().info) {}

    void start() override {
        const std::string& file = pins_[0].value.text;
        SoundFile sound(file, "wav-in \"" + name_ + "\"");
        const SF_INFO& format = sound.format();
        checkChannel(sound, pins_[1].value.number, "wav-in \"" + name_ + "\"");
        const int channel = vorlane::truncateTo<int>(pins_[1].value.number);
        std::vector<float> frames(static_cast<std::size_t>(format.frames) * static_cast<std::size_t>(format.channels));
        const sf_count_t read = sf_readf_float(sound.get(), frames.data(), format.frames);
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

// The file must be named, readable and hold the channel asked for before anything runs, in
// validate and render alike.
void checkFile(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    const auto file = pins.find("File");
    if (file == pins.end()) throw HostError("instance \"" + instance + "\" (wav-in) needs its pin \"File\"");
    const SoundFile sound(file->second.text, "pin \"" + instance + ".File\"");
    const auto channel = pins.find("Channel");
    checkChannel(sound, channel == pins.end() ? 0.0 : channel->second.number, "pin \"" + instance + ".Channel\"");
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "wav-in";
    module.info.about = "built-in WAV file player";
    module.info.pins = {builtinPin(0, "File", Direction::kIn, PinKind::kText, "", "wav", 16),
                        builtinPin(1, "Channel", Direction::kIn, PinKind::kInteger, "0"),
                        builtinPin(2, "Out", Direction::kOut, PinKind::kAudio, "0")};
    module.check_patch_pins = checkFile;
    module.make = [](EngineServices& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<WavInSource>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& wavInModule() {
    static const BuiltinModule kModule = describe();
    return kModule;
}

}  // namespace vorlane::host
