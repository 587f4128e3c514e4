// "midi-file": plays the channel and system-exclusive messages of a Standard MIDI File (type 0
// or 1) on "Out" at their times, tempo changes honoured — "File" names it. The file is read with libsmf; a
// missing or malformed file is refused when the patch is built, before anything runs.
#include <glib.h>
#include <smf.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "host/builtins/registry.h"
#include "host/builtins/smf_structure.h"
#include "host/builtins/source_base.h"
#include "host/pins/midi_message.h"
#include "host/pins/pin_defaults.h"
#include "host/text/file_reason.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

constexpr std::uintmax_t kLargestFile = 16u << 20;  // far above any song; keeps a stray file out of memory

struct TimedMessage {
    double seconds = 0.0;
    std::vector<uint8_t> bytes;
};

// libsmf reports what it cannot parse through GLib's log; the first such line becomes the
// reason in our error, and nothing is printed.
class SmfLogCatcher {
public:
    SmfLogCatcher() { previous_ = g_log_set_default_handler(&SmfLogCatcher::keep, &first_); }
    ~SmfLogCatcher() { g_log_set_default_handler(previous_, nullptr); }
    SmfLogCatcher(const SmfLogCatcher&) = delete;
    SmfLogCatcher& operator=(const SmfLogCatcher&) = delete;
    const std::string& first() const { return first_; }

private:
    static void keep(const gchar*, GLogLevelFlags level, const gchar* message, gpointer data) {
        auto* first = static_cast<std::string*>(data);
        if (first->empty() && message != nullptr && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0)
            *first = message;
    }
    GLogFunc previous_ = nullptr;
    std::string first_;
};

struct SmfDeleter {
    void operator()(smf_t* smf) const { smf_delete(smf); }
};

// Every channel and system-exclusive message of the file with its time in seconds, in playing order; throws
// HostError saying why the file cannot be played.
std::vector<TimedMessage> readMidiFile(const std::string& file) {
    const std::string where = "MIDI file \"" + file + "\"";
    std::error_code error;
    if (const std::string reason = unreadableFileReason(file); !reason.empty()) throw HostError(where + " " + reason);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kLargestFile) throw HostError(where + " is larger than 16 MiB");
    std::ifstream stream(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (!stream.good() && !stream.eof()) throw HostError("cannot read " + where);
    if (bytes.size() < 14 || std::string(bytes.begin(), bytes.begin() + 4) != "MThd")
        throw HostError(where + " is not a Standard MIDI File (no MThd header)");
    const int type = (bytes[8] << 8) | bytes[9];
    if (type != 0 && type != 1)
        throw HostError(where + " is of type " + std::to_string(type) + "; files of type 0 and 1 are played");
    if ((bytes[12] & 0x80) != 0)
        throw HostError(where + " counts time in SMPTE frames; files that count ticks per quarter note are played");
    if (bytes[12] == 0 && bytes[13] == 0) throw HostError(where + " has no ticks per quarter note");
    if (const std::string problem = smfStructureProblem(bytes); !problem.empty())
        throw HostError(where + " is malformed: " + problem);

    SmfLogCatcher catcher;
    const std::unique_ptr<smf_t, SmfDeleter> smf(smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size())));
    if (smf == nullptr)
        throw HostError(where + " is malformed" + (catcher.first().empty() ? "" : ": " + catcher.first()));

    std::vector<TimedMessage> messages;
    smf_rewind(smf.get());
    while (smf_event_t* event = smf_get_next_event(smf.get())) {
        if (event->midi_buffer == nullptr || event->midi_buffer_length < 1) continue;
        const std::span<const uint8_t> message(event->midi_buffer, static_cast<std::size_t>(event->midi_buffer_length));
        // Channel messages and whole system-exclusive ones play; meta events do not.
        if (message[0] == kSysexStart) {
            if (const std::string problem = midiMessageProblem(message); !problem.empty())
                throw HostError(where + " holds " + problem);
        } else if (message.size() > 3 || !isChannelMessage(message[0])) {
            continue;
        }
        if (!std::isfinite(event->time_seconds) || event->time_seconds < 0.0)
            throw HostError(where + " has an event at an impossible time");
        messages.push_back({event->time_seconds, {event->midi_buffer, event->midi_buffer + event->midi_buffer_length}});
    }
    if (!catcher.first().empty()) throw HostError(where + " is malformed: " + catcher.first());
    return messages;
}

class MidiFileSource final : public Instance {
public:
    MidiFileSource(EngineServices& engine, std::string name)
        : Instance(engine, std::move(name), midiFileModule().info) {
        for (const PinInfo& pin : info_.pins) setInitialValue(pin.index, defaultValue(pin));
    }

    void start() override {
        const std::vector<TimedMessage> messages = readMidiFile(pins_[kFile].value.text);
        const int64_t start = engine_.clock();
        for (const TimedMessage& message : messages) {
            // Huge time steps can put a message beyond any clock: it and those after it never play.
            const double sample = message.seconds * engine_.settings().sample_rate;
            if (!(sample < 0x1p62)) break;
            PinEvent event;
            event.clock = start + std::llround(sample);
            event.value.bytes = message.bytes;
            events_.push_back(std::move(event));
        }
    }

    // Sends the messages due in this block; they reach the inputs at their own samples.
    void runBlock(int64_t clock, int count) override {
        takeDueEvents(clock + count, due_);  // "File" is read once, at start
        for (; next_ < events_.size() && events_[next_].clock < clock + count; ++next_) {
            pins_[kOut].value = events_[next_].value;
            engine_.route(*this, kOut, events_[next_]);
        }
    }

private:
    static constexpr int kFile = 0;
    static constexpr int kOut = 1;
    std::vector<PinEvent> events_;
    std::size_t next_ = 0;
};

void checkFile(const std::string& instance, const std::map<std::string, PinValue>& pins) {
    const auto file = pins.find("File");
    if (file == pins.end()) throw HostError("instance \"" + instance + "\" (midi-file) needs its pin \"File\"");
    try {
        readMidiFile(file->second.text);
    } catch (const HostError& problem) {
        throw HostError("pin \"" + instance + ".File\": " + problem.what());
    }
}

BuiltinModule describe() {
    BuiltinModule module;
    module.info.name = module.info.id = "midi-file";
    module.info.about = "built-in Standard MIDI File player (type 0 and 1)";
    module.info.pins = {builtinPin(0, "File", Direction::kIn, PinKind::kText, "", "mid", 16),
                        builtinPin(1, "Out", Direction::kOut, PinKind::kMidi, "")};
    module.check_patch_pins = checkFile;
    module.make = [](EngineServices& engine, const std::string& name) -> std::unique_ptr<Instance> {
        return std::make_unique<MidiFileSource>(engine, name);
    };
    return module;
}

}  // namespace

const BuiltinModule& midiFileModule() {
    static const BuiltinModule kModule = describe();
    return kModule;
}

}  // namespace vorlane::host
