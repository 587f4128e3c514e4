#pragma once
// `vorlane play` on JACK: one client that plays a live patch. Its process callback keeps JACK's
// real-time rules: it posts the cycle's MIDI into the patch's reserved queues, runs the engine
// in blocks of at most the engine's size (so a larger JACK buffer later is played in several
// blocks) and copies the outputs; it allocates nothing, takes no lock, opens no file, and runs
// under the audio-thread watch. What the main thread reads of it are atomics.
#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/live/live_patch.h"

namespace vorlane::host {

class JackPlayer {
public:
    // Opens the client `name` on the server `server` (empty: JACK's default), never starting a
    // server. Throws HostError saying no server runs, and how to start one.
    JackPlayer(const std::string& name, const std::string& server);
    // Deactivates and closes the client, then frees the patch.
    ~JackPlayer();
    JackPlayer(const JackPlayer&) = delete;
    JackPlayer& operator=(const JackPlayer&) = delete;

    double sampleRate() const { return rate_; }
    int bufferSize() const { return buffer_size_; }
    std::string clientName() const;

    // Takes the started patch; registers "midi_in" when it has a MIDI input and one audio output
    // port per patch output, named as given. Then starts the callbacks.
    void play(std::unique_ptr<LivePatch> live, const std::vector<std::string>& port_names);

    // Stops the callbacks (idempotent); the patch may then be read from this thread.
    void stop();
    // The patch played; touch it from another thread only before play or after stop.
    LivePatch& live() { return *live_; }

    std::vector<std::string> outputPorts() const;  // full names, in the patch's order
    std::string midiPort() const;                  // full name, empty without one
    // The system's playback ports (physical audio inputs), in JACK's order.
    std::vector<std::string> playbackPorts() const;
    // Connects two ports by full name; throws HostError naming them and why.
    void connect(const std::string& from, const std::string& to);

    int64_t framesPlayed() const { return frames_.load(std::memory_order_relaxed); }
    int xruns() const { return xruns_.load(std::memory_order_relaxed); }
    bool serverGone() const { return server_gone_.load(); }
    bool rateChanged() const { return rate_changed_.load(); }
    // JACK's buffer size now (it may change while playing; the engine keeps its block).
    int currentBufferSize() const { return current_buffer_size_.load(); }
    // The patch's failure while playing (the engine threw), empty before one.
    std::string failure() const;

private:
    static int processCallback(jack_nframes_t frames, void* self);
    // Arms the audio-thread watch around the cycle. Kept apart from playCycle's exception
    // handler: in the sanitizer build, the thread-local watch state reached from a function with
    // a handler read as a null address on JACK's thread.
    int process(jack_nframes_t frames) noexcept;
    void playCycle(jack_nframes_t frames) noexcept;
    void noteFailure(const char* text) noexcept;

    jack_client_t* client_ = nullptr;
    double rate_ = 0.0;
    int buffer_size_ = 0;
    bool active_ = false;
    std::unique_ptr<LivePatch> live_;
    jack_port_t* midi_port_ = nullptr;
    std::vector<jack_port_t*> ports_;
    std::vector<float*> buffers_;  // the cycle's port buffers, laid out before activation

    std::atomic<int64_t> frames_{0};
    std::atomic<int> xruns_{0};
    std::atomic<bool> server_gone_{false};
    std::atomic<bool> rate_changed_{false};
    std::atomic<int> current_buffer_size_{0};
    std::atomic<bool> failed_{false};
    std::array<char, 512> failure_text_{};
};

}  // namespace vorlane::host
