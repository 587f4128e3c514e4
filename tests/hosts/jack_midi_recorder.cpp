/*
 * Plays timed MIDI into a JACK graph and captures the audio that comes back, with both directions
 * indexed by one frame counter. The test thread turns seconds into frames, sizes the buffers and
 * arms a run through phase_; the process callback on JACK's thread then moves it to kRunning and
 * finally kDone. The release stores and acquire loads of phase_ hand the plain fields from one
 * thread to the other. Ports have to be connected before a recording starts, since an unconnected
 * input records silence.
 */
#include "tests/hosts/jack_midi_recorder.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vorlane::test::hosts {

JackMidiRecorder::JackMidiRecorder(const std::string& server, const std::string& name, int inputs) {
    jack_status_t status{};
    // JackUseExactName turns a name already in use into a failed open; otherwise JACK would pick
    // another name and the client's ports would carry it.
    client_ = jack_client_open(name.c_str(),
                               static_cast<jack_options_t>(JackNoStartServer | JackServerName | JackUseExactName),
                               &status, server.c_str());
    if (client_ == nullptr)
        throw std::runtime_error("cannot open the JACK client " + name + " on " + server + " (status " +
                                 std::to_string(static_cast<int>(status)) + ")");
    rate_ = jack_get_sample_rate(client_);
    midi_out_ = jack_port_register(client_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    for (int i = 0; i < inputs; ++i)
        inputs_.push_back(jack_port_register(client_, ("in_" + std::to_string(i + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                             JackPortIsInput, 0));
    // The destructor does not run when a constructor throws, so the client is closed by hand here
    // and after a failed activation.
    if (midi_out_ == nullptr || std::count(inputs_.begin(), inputs_.end(), nullptr) > 0) {
        jack_client_close(client_);
        throw std::runtime_error("cannot register the ports of " + name);
    }
    // Callbacks are set before jack_activate, because cycles may start at once. By then inputs_ is
    // complete, so run() never sees it grow.
    jack_set_process_callback(client_, &JackMidiRecorder::process, this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
            static_cast<JackMidiRecorder*>(self)->xruns_.fetch_add(1);
            return 0;
        },
        this);
    jack_on_shutdown(
        client_, [](void* self) { static_cast<JackMidiRecorder*>(self)->shut_down_.store(true); }, this);
    if (jack_activate(client_) != 0) {
        jack_client_close(client_);
        throw std::runtime_error("cannot activate the JACK client " + name);
    }
}

JackMidiRecorder::~JackMidiRecorder() {
    // Deactivating first ends the process callbacks, which use members of this object.
    jack_deactivate(client_);
    jack_client_close(client_);
}

std::string JackMidiRecorder::midiOut() const { return jack_port_name(midi_out_); }
std::string JackMidiRecorder::input(int index) const {
    return jack_port_name(inputs_.at(static_cast<std::size_t>(index)));
}

bool JackMidiRecorder::waitForPorts(const std::string& pattern, std::size_t count,
                                    std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::size_t found = 0;
        if (const char** names = jack_get_ports(client_, pattern.c_str(), nullptr, 0)) {
            while (names[found] != nullptr) ++found;
            jack_free(names);
        }
        // Tested before the deadline, so even a zero timeout gets one lookup; more ports than
        // asked for also count as success.
        if (found >= count) return true;
        if (std::chrono::steady_clock::now() > until || shut_down_.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void JackMidiRecorder::connect(const std::string& from, const std::string& to, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const int result = jack_connect(client_, from.c_str(), to.c_str());
        // EEXIST means the two ports are already connected, which is the wanted state.
        if (result == 0 || result == EEXIST) return;
        if (std::chrono::steady_clock::now() > until || shut_down_.load())
            throw std::runtime_error("cannot connect " + from + " to " + to + " (" + std::to_string(result) + ")");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

Recording JackMidiRecorder::playAndRecord(const std::vector<MidiMessage>& messages, double seconds,
                                          std::chrono::milliseconds timeout) {
    const int phase = phase_.load(std::memory_order_acquire);
    if (phase != kIdle && phase != kDone) throw std::logic_error("a recording is still running");
    length_ = static_cast<std::size_t>(std::llround(seconds * rate_));
    timed_.clear();
    for (const MidiMessage& m : messages) {
        const auto frame = static_cast<std::size_t>(std::llround(m.seconds * rate_));
        // The end is exclusive: 1.3 s at 48000 Hz gives 62400 frames, so frame 62399 is the last
        // one accepted.
        if (m.seconds < 0.0 || frame >= length_) throw std::invalid_argument("a MIDI message outside the recording");
        timed_.push_back({static_cast<uint32_t>(frame), m.bytes, m.size});
    }
    // JACK takes the events of a cycle in time order only. The stable sort also keeps messages
    // that round to the same frame in the order given.
    std::stable_sort(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    // All memory is allocated here, while the callback still ignores these fields, so that it only
    // has to copy.
    recorded_.assign(inputs_.size(), std::vector<float>(length_, 0.0f));
    next_ = 0;
    position_ = 0;
    // Comes last: once the callback sees kArmed, it may use everything laid out above.
    phase_.store(kArmed, std::memory_order_release);

    const auto until = std::chrono::steady_clock::now() + timeout;
    while (phase_.load(std::memory_order_acquire) != kDone) {
        if (shut_down_.load()) throw std::runtime_error("the JACK server shut the client down");
        if (std::chrono::steady_clock::now() > until) {
            phase_.store(kIdle);  // a late callback may still be between the checks: wait a cycle
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            throw std::runtime_error("the recording did not complete in time (is the server running cycles?)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Recording recording;
    recording.rate = rate_;
    recording.channels = recorded_;
    return recording;
}

int JackMidiRecorder::process(jack_nframes_t frames, void* self) {
    return static_cast<JackMidiRecorder*>(self)->run(frames);
}

int JackMidiRecorder::run(jack_nframes_t frames) {
    void* midi = jack_port_get_buffer(midi_out_, frames);
    // Needed in every cycle, idle ones too, or the port would send out stale events.
    jack_midi_clear_buffer(midi);
    int phase = phase_.load(std::memory_order_acquire);
    // The cycle that finds the run armed is already its first, so its first frame is frame 0 of
    // both the sequence and the recording.
    if (phase == kArmed) {
        phase = kRunning;
        phase_.store(kRunning, std::memory_order_relaxed);
    }
    if (phase != kRunning) return 0;

    const std::size_t cycle_end = position_ + frames;
    // A message at 0.20 s and 48000 Hz has frame 9600. With 256-frame cycles it falls in the one
    // from 9472 to 9728 and is written at offset 128.
    for (; next_ < timed_.size() && timed_[next_].frame < cycle_end; ++next_) {
        const Timed& m = timed_[next_];
        jack_midi_event_write(midi, static_cast<jack_nframes_t>(m.frame - position_), m.bytes.data(), m.size);
    }
    // The last cycle is usually cut short: of 62400 frames, 243 cycles of 256 cover 62208, so 192
    // are copied from the next.
    const std::size_t count = std::min<std::size_t>(frames, length_ - position_);
    for (std::size_t c = 0; c < inputs_.size(); ++c) {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(inputs_[c], frames));
        std::memcpy(recorded_[c].data() + position_, in, count * sizeof(float));
    }
    position_ += count;
    // Stored after the last copy, so the waiting thread finds the samples complete when it reads
    // kDone.
    if (position_ >= length_) phase_.store(kDone, std::memory_order_release);
    return 0;
}

}  // namespace vorlane::test::hosts
