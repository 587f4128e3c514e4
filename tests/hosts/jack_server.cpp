#include "tests/hosts/jack_server.h"

#include <jack/jack.h>
#include <unistd.h>

#include <atomic>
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

JackServer::JackServer(Options options) : options_(std::move(options)) {
    static std::atomic<int> count{0};
    name_ = "vorlane-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
    quietJackErrors();
    if (answers(name_)) throw std::runtime_error("a JACK server named " + name_ + " already runs");
    // -t: a client may be late by this many milliseconds before it is dropped (loaded test machines).
    process_ = std::make_unique<ChildProcess>(
        ChildProcess::Options{{"jackd", "-n", name_, "-t", "10000", "-d", "dummy", "-r", std::to_string(options_.rate),
                               "-p", std::to_string(options_.period)},
                              {},
                              options_.log_folder / "jackd.log",
                              false});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answers(name_)) {
        if (!process_->running())
            throw std::runtime_error("jackd ended (status " + std::to_string(process_->exitCode()) + ")\n" +
                                     process_->logTail());
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error("jackd does not answer after 20 s\n" + process_->logTail());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

JackServer::~JackServer() {
    if (process_) process_->stop();
}

}  // namespace vorlane::test::hosts
