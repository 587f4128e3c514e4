#include "tests/hosts/jack_server.h"

#include <jack/jack.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace vorlane::test::hosts {

namespace {

// Whether a server of this name takes a client now (never starts one).
bool answers(const std::string& server) {
    jack_status_t status{};
    jack_client_t* client = jack_client_open(
        "vorlane-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status, server.c_str());
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
}

// libjack prints to standard error when a server is not (yet) there; the waits below expect that.
void quietJackErrors() {
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
}

}  // namespace

// Server names come from a small pool, the first one free: a server that died without
// cleaning up (a crash, SIGKILL) keeps its slot in JACK's registry (eight for all servers of a
// user) until a server of the same name starts, so a pool keeps what such deaths leave bounded,
// where names of their own would fill the registry for good.
constexpr int kNames = 6;

JackServer::JackServer(Options options) : options_(std::move(options)) {
    quietJackErrors();
    std::string failures;
    for (int slot = 0; slot < kNames; ++slot) {
        name_ = "vorlane-test-" + std::to_string(slot);
        if (answers(name_)) continue;  // another test's
        process_.reset();
        // -t: a client may be late by this many milliseconds before it is dropped (loaded machines).
        process_ = std::make_unique<ChildProcess>(
            ChildProcess::Options{{"jackd", "-n", name_, "-t", "10000", "-d", "dummy", "-r",
                                   std::to_string(options_.rate), "-p", std::to_string(options_.period)},
                                  {},
                                  options_.log_folder / ("jackd-" + name_ + ".log"),
                                  false});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answers(name_) && process_->running()) {
            if (std::chrono::steady_clock::now() > until)
                throw std::runtime_error("jackd does not answer after 20 s\n" + process_->logTail());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (process_->running()) return;
        // Started by someone else meanwhile, or no room in the registry.
        failures += process_->logTail(6);
    }
    const std::string hint =
        failures.find("Too many servers") == std::string::npos
            ? ""
            : "JACK's registry (/dev/shm/jack-shm-registry) is full of servers that died without cleaning up; "
              "with no JACK server running, remove it and the /dev/shm/jack* files they left.\n";
    process_.reset();
    throw std::runtime_error("cannot start a JACK server named vorlane-test-0 … " + std::to_string(kNames - 1) + "\n" +
                             hint + failures);
}

JackServer::~JackServer() {
    // A server that does not end by itself leaves its slot in JACK's registry of servers (eight
    // at most) and its files in /dev/shm: it gets long enough to say goodbye to a client that
    // hangs (the client timeout above).
    if (process_) process_->stop(std::chrono::seconds(30));
}

}  // namespace vorlane::test::hosts
