/*
 * Plays a live patch through a JACK client. The constructor opens the client, play() registers
 * ports and callbacks and then activates it, and from then on JACK calls process() on its own
 * thread. Each cycle passes MIDI to the patch, runs it in engine blocks and copies its outputs to
 * the port buffers. The callbacks report back through atomics: failure, changed rate, lost server,
 * buffer size, xruns and frames played. After a failure the cycles go on but deliver silence, and
 * failure() gives the reason.
 */
#include "host/jack/jack_player.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/engine/audio_thread_watch.h"
#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

void quiet(const char*) {}
void printJackError(const char* text) { std::fprintf(stderr, "vorlane: JACK: %s\n", text); }

std::string noServer(const std::string& server) {
    const char* from_environment = std::getenv("JACK_DEFAULT_SERVER");
    // The name given by the caller wins, then a non-empty environment variable, which JACK itself
    // consults for the default server. If both are empty, the message without a name is used.
    const std::string name = !server.empty()                                         ? server
                             : from_environment != nullptr && *from_environment != 0 ? from_environment
                                                                                     : "";
    if (!name.empty())
        return "no JACK server named \"" + name + "\" is running; start one with `jackd -n " + name +
               " -d alsa` (a sound card) or `jackd -n " + name + " -d dummy` (none)";
    return "no JACK server is running; start one with `jackd -d alsa` (a sound card) or `jackd -d dummy` (none), "
           "or name another with --server";
}

std::vector<std::string> portList(const char** names) {
    std::vector<std::string> all;
    // JACK answers null when no port matches, which becomes an empty list. Otherwise the names are
    // copied before the array is freed, since the array belongs to the caller.
    if (names == nullptr) return all;
    for (const char** name = names; *name != nullptr; ++name) all.emplace_back(*name);
    jack_free(static_cast<void*>(names));
    return all;
}

}  // namespace

JackPlayer::JackPlayer(const std::string& name, const std::string& server) {
    // JACK prints why a client cannot reach a server over several lines; the one line below says it.
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    // With this option a missing server is an error, instead of JACK starting one by itself.
    int options = JackNoStartServer;
    // The server name is an optional trailing argument that JACK reads only when this flag is set.
    if (!server.empty()) options |= JackServerName;
    client_ = jack_client_open(name.c_str(), static_cast<jack_options_t>(options), &status, server.c_str());
    // The handler is global to the process, so it is put back before any of the throws below.
    jack_set_error_function(printJackError);
    if (client_ == nullptr) {
        // A server that cannot be reached gets the advice on starting one. Any other refusal shows
        // the raw status bits in hexadecimal.
        if ((status & (JackServerFailed | JackServerError)) != 0) throw HostError(noServer(server));
        char code[16];
        std::snprintf(code, sizeof code, "%#x", static_cast<unsigned>(status));
        throw HostError("cannot open the JACK client \"" + name + "\" (JACK status " + code + ")");
    }
    rate_ = jack_get_sample_rate(client_);
    buffer_size_ = static_cast<int>(jack_get_buffer_size(client_));
    current_buffer_size_.store(buffer_size_);
}

// stop() ends the process callback before the client is closed, and the patch in live_ is
// destroyed only after this body.
JackPlayer::~JackPlayer() {
    stop();
    jack_client_close(client_);
}

void JackPlayer::stop() {
    // Once the server has gone there is nothing left to deactivate. Clearing active_ makes a
    // second call harmless.
    if (active_ && !server_gone_.load()) jack_deactivate(client_);
    active_ = false;
}

std::string JackPlayer::clientName() const { return jack_get_client_name(client_); }

void JackPlayer::play(std::unique_ptr<LivePatch> live, const std::vector<std::string>& port_names) {
    // The patch must be in place before activation, because the process callback uses live_
    // without a null check.
    live_ = std::move(live);
    if (live_->hasMidiInput()) {
        midi_port_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (midi_port_ == nullptr) throw HostError("JACK refused the port \"midi_in\"");
    }
    for (const std::string& port : port_names) {
        jack_port_t* registered =
            jack_port_register(client_, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (registered == nullptr) throw HostError("JACK refused the port \"" + port + "\"");
        ports_.push_back(registered);
    }
    // Sized here, one entry for each output port, so the process callback only fills in pointers
    // and allocates nothing.
    buffers_.assign(ports_.size(), nullptr);
    jack_set_process_callback(client_, &JackPlayer::processCallback, this);
    jack_set_xrun_callback(
        client_,
        [](void* self) {
            static_cast<JackPlayer*>(self)->xruns_.fetch_add(1, std::memory_order_relaxed);
            return 0;
        },
        this);
    // JACK calls this once at once with the present rate; the engine is built for that one.
    jack_set_sample_rate_callback(
        client_,
        [](jack_nframes_t rate, void* self) {
            auto* player = static_cast<JackPlayer*>(self);
            // The engine keeps the rate it was built for, so a different rate is only flagged
            // here. The first call, with the present rate, leaves the flag alone.
            if (static_cast<double>(rate) != player->rate_) player->rate_changed_.store(true);
            return 0;
        },
        this);
    // A larger buffer is played as several engine blocks, a smaller one as part of one.
    jack_set_buffer_size_callback(
        client_,
        [](jack_nframes_t frames, void* self) {
            static_cast<JackPlayer*>(self)->current_buffer_size_.store(static_cast<int>(frames));
            return 0;
        },
        this);
    jack_on_shutdown(
        client_, [](void* self) { static_cast<JackPlayer*>(self)->server_gone_.store(true); }, this);
    // Activation comes last: the process callback may run before this call returns, so the ports,
    // buffers and callbacks must be complete by then. If it fails, active_ stays false and stop()
    // does not deactivate.
    if (jack_activate(client_) != 0) throw HostError("JACK did not activate the client \"" + clientName() + "\"");
    active_ = true;
}

std::vector<std::string> JackPlayer::outputPorts() const {
    std::vector<std::string> names;
    for (jack_port_t* port : ports_) names.emplace_back(jack_port_name(port));
    return names;
}

std::string JackPlayer::midiPort() const { return midi_port_ != nullptr ? jack_port_name(midi_port_) : ""; }

std::vector<std::string> JackPlayer::playbackPorts() const {
    return portList(jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput));
}

void JackPlayer::connect(const std::string& from, const std::string& to) {
    const int result = jack_connect(client_, from.c_str(), to.c_str());
    // EEXIST means the two ports are already connected, which is the wanted result.
    if (result == 0 || result == EEXIST) return;
    // The ports are looked up only after a refusal, to tell a wrong name from ports that do not
    // fit together.
    const bool known =
        jack_port_by_name(client_, from.c_str()) != nullptr && jack_port_by_name(client_, to.c_str()) != nullptr;
    throw HostError("cannot connect \"" + from + "\" to \"" + to +
                    "\": " + (known ? "JACK refused (the ports' kinds or directions do not fit)" : "no such port"));
}

// The text is read only once failed_ is set, because noteFailure() writes the text first and sets
// the flag afterwards.
std::string JackPlayer::failure() const { return failed_.load() ? std::string(failure_text_.data()) : ""; }

int JackPlayer::processCallback(jack_nframes_t frames, void* self) {
    return static_cast<JackPlayer*>(self)->process(frames);
}

int JackPlayer::process(jack_nframes_t frames) noexcept {
    const audio_thread::ProcessCall watched;
    playCycle(frames);
    // Returns zero even after a failure, since JACK takes anything else as an error of the client.
    // Failures are reported through failed_ instead.
    return 0;
}

void JackPlayer::playCycle(jack_nframes_t frames) noexcept {
    // The buffer addresses are fetched anew in each cycle, as JACK does not promise that they stay
    // the same.
    for (std::size_t o = 0; o < ports_.size(); ++o)
        buffers_[o] = static_cast<float*>(jack_port_get_buffer(ports_[o], frames));
    // Counts the frames already written to the ports. It lives outside the try block so that the
    // fill at the end knows where a failure left off.
    uint32_t done = 0;
    if (!failed_.load(std::memory_order_relaxed)) {
        try {
            if (midi_port_ != nullptr) {
                void* midi = jack_port_get_buffer(midi_port_, frames);
                const uint32_t count = jack_midi_get_event_count(midi);
                for (uint32_t i = 0; i < count; ++i) {
                    jack_midi_event_t event;
                    // Channel and system messages of 1 to 3 bytes; system exclusive is left out.
                    if (jack_midi_event_get(&event, midi, i) != 0 || event.size == 0 || event.size > 3 ||
                        event.buffer[0] < 0x80)
                        continue;
                    // All of the cycle's messages are posted before the first block runs, with
                    // event.time as the frame offset from the start of the cycle.
                    live_->postMidi(event.buffer, static_cast<uint32_t>(event.size), event.time);
                }
            }
            const auto block = static_cast<uint32_t>(live_->blockSize());
            while (done < frames) {
                // The last run may be shorter than a block: with blocks of 64 and 150 frames the
                // runs are 64, 64 and 22.
                const uint32_t count = std::min(block, frames - done);
                live_->run(count);
                for (std::size_t o = 0; o < buffers_.size(); ++o)
                    std::memcpy(buffers_[o] + done, live_->output(o), count * sizeof(float));
                done += count;
            }
        } catch (const std::exception& problem) {
            // Exceptions must end here: the function is noexcept, so one that escaped would
            // terminate the program.
            noteFailure(problem.what());
        } catch (...) {
            noteFailure("a module failed while playing");
        }
    }
    // Silences whatever was not played. If the second block of 64 fails in a cycle of 256, done is
    // 64 and frames 64 to 255 become zero. After a complete cycle the range is empty, and in
    // cycles after a failure it is the whole buffer.
    for (float* out : buffers_) std::fill(out + done, out + frames, 0.0f);
    frames_.fetch_add(frames, std::memory_order_relaxed);
}

void JackPlayer::noteFailure(const char* text) noexcept {
    // Written at most once, because playCycle() skips the patch when failed_ is set. Longer texts
    // are cut to the array's size less one.
    std::strncpy(failure_text_.data(), text, failure_text_.size() - 1);
    failed_.store(true);
}

}  // namespace vorlane::host
