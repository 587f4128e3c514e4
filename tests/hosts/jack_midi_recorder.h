#pragma once
// Our own JACK client: one MIDI output that plays a sequence, and audio inputs it records, both
// counted from the same process cycle, so a message sent at t seconds lands at t in the
// recording (plus whatever latency the graph between them has: a period at most here).
//
// The process callback keeps JACK's real-time rules: the sequence and the recording are laid out
// before a run starts, the callback only copies into them and flips atomics; it allocates
// nothing, takes no lock and opens no file.
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "tests/hosts/midi_sequence.h"
#include "tests/hosts/recording.h"

namespace vorlane::test::hosts {

class JackMidiRecorder {
public:
    // Opens the client `name` on the server `server` (never starting one), with the MIDI output
    // "midi_out" and the audio inputs "in_1" … "in_<inputs>", and activates it.
    JackMidiRecorder(const std::string& server, const std::string& name, int inputs = 2);
    ~JackMidiRecorder();
    JackMidiRecorder(const JackMidiRecorder&) = delete;
    JackMidiRecorder& operator=(const JackMidiRecorder&) = delete;

    double rate() const { return rate_; }
    std::string midiOut() const;
    std::string input(int index) const;  // from 0

    // Waits until `count` ports whose full names match the regular expression exist (another
    // client registering its ports); false after `timeout`.
    bool waitForPorts(const std::string& pattern, std::size_t count, std::chrono::milliseconds timeout) const;
    // Connects an output port to an input port, by full names. JACK refuses while the other
    // client has registered its ports but not yet activated: this tries again until `timeout`.
    void connect(const std::string& from, const std::string& to,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Plays the messages and records `seconds` of every input, starting at the next cycle;
    // returns when the recording is complete. Messages after the end are refused.
    Recording playAndRecord(const std::vector<MidiMessage>& messages, double seconds,
                            std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Cycles the server reported late since the client opened (diagnostics).
    int xruns() const { return xruns_.load(); }

private:
    struct Timed {
        uint32_t frame;
        std::array<uint8_t, 3> bytes;
        uint8_t size;
    };
    enum Phase : int { kIdle, kArmed, kRunning, kDone };

    static int process(jack_nframes_t frames, void* self);
    int run(jack_nframes_t frames);

    jack_client_t* client_ = nullptr;
    jack_port_t* midi_out_ = nullptr;
    std::vector<jack_port_t*> inputs_;
    double rate_ = 0.0;

    // Laid out by playAndRecord while the phase is idle or done; the callback reads them only
    // between seeing kArmed and writing kDone.
    std::vector<Timed> timed_;
    std::vector<std::vector<float>> recorded_;
    std::size_t next_ = 0;
    std::size_t position_ = 0;
    std::size_t length_ = 0;

    std::atomic<int> phase_{kIdle};
    std::atomic<bool> shut_down_{false};
    std::atomic<int> xruns_{0};
};

}  // namespace vorlane::test::hosts
