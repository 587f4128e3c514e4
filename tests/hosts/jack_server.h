#pragma once
// A private JACK server on the dummy backend (no sound card), at the rate and period the test
// chooses, named "vorlane-test-N" (the first free N of a few), so that a test never meets a
// user's server or another test's. The constructor returns once the server answers clients; the
// destructor stops it by its process id. Programs started for the test find it through
// `environment()` (JACK_DEFAULT_SERVER), and never start a server of their own.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/hosts/child_process.h"

namespace vorlane::test::hosts {

class JackServer {
public:
    struct Options {
        int rate = 48000;
        int period = 256;                  // frames per cycle
        std::filesystem::path log_folder;  // jackd-<name>.log goes there
    };

    explicit JackServer(Options options);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    const std::string& name() const { return name_; }
    int rate() const { return options_.rate; }
    int period() const { return options_.period; }
    // What a program needs in its environment to reach this server and never start another.
    std::map<std::string, std::string> environment() const {
        return {{"JACK_DEFAULT_SERVER", name_}, {"JACK_NO_START_SERVER", "1"}};
    }
    std::string logTail() const { return process_ ? process_->logTail() : std::string(); }

private:
    Options options_;
    std::string name_;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace vorlane::test::hosts
