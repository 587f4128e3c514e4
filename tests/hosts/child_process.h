#pragma once
// A program the test starts and always stops: its output goes to a log file, it can be given a
// pipe on standard input, and it is stopped by its process id when the object goes (also when a
// test fails part way). The kernel kills it too if the test process dies without cleaning up
// (parent-death signal), so no server outlives the test that started it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vorlane::test::hosts {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> argv;           // argv[0] is looked up on PATH
        std::map<std::string, std::string> env;  // added to (or replacing in) the test's environment
        std::filesystem::path log;               // standard output and error, appended
        bool stdin_pipe = false;                 // otherwise standard input is /dev/null
    };

    explicit ChildProcess(Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& name() const { return name_; }
    // False once the program has ended (its status is then kept for exitCode).
    bool running();
    // The exit status after it ended: the code, or 128 + the signal that ended it; -1 while running.
    int exitCode() const { return status_; }

    // A line to the program's standard input (with stdin_pipe).
    void writeLine(const std::string& line);
    // Ends standard input: programs that read commands take this as the end.
    void closeStdin();

    // Waits until the program ends by itself; false when it still runs after `timeout`.
    bool wait(std::chrono::milliseconds timeout);
    // Ends the program: standard input closed (a program reading it gets `grace` to end by
    // itself), then SIGTERM, then SIGKILL after `grace`. Returns the exit status.
    int stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

    // The last `lines` lines of the log, for failure messages.
    std::string logTail(std::size_t lines = 30) const;

private:
    bool reap(bool block);

    std::string name_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int stdin_fd_ = -1;
    int status_ = -1;
};

}  // namespace vorlane::test::hosts
