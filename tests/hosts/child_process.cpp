/*
 * Starts a program with fork and exec, with its output appended to a log file and its input a pipe
 * or /dev/null, then feeds it, watches it and ends it. The constructor returns only after exec has
 * succeeded and throws otherwise. running(), wait() and stop() all collect the exit through
 * reap(), which keeps it in status_, because the system hands out an exit status only once. stop()
 * sets pid_ to -1, after which running() is false and a further stop() just returns the kept
 * status.
 */
#include "tests/hosts/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vorlane::test::hosts {

namespace {

int checked(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    return result;
}

}  // namespace

ChildProcess::ChildProcess(Options options) : log_(options.log) {
    if (options.argv.empty()) throw std::invalid_argument("ChildProcess: no program");
    name_ = options.argv[0];
    // A write to a program that has ended fails with EPIPE instead of ending the test.
    signal(SIGPIPE, SIG_IGN);

    // Everything the child needs is prepared before fork: after it only exec and plain calls.
    std::map<std::string, std::string> env;
    // Split at the first '=' only, so "A=b=c" gives the name A and the value "b=c".
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t eq = text.find('=');
        if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
    }
    for (const auto& [key, value] : options.env) env[key] = value;
    std::vector<std::string> env_text;
    for (const auto& [key, value] : env) env_text.push_back(key + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once env_text is full: a growing vector moves its strings and would
    // leave earlier pointers dangling.
    for (std::string& entry : env_text) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& arg : options.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const int log_fd = checked(open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644), "open log");
    int in_fd = -1;
    if (options.stdin_pipe) {
        int fds[2];
        checked(pipe2(fds, O_CLOEXEC), "pipe");
        in_fd = fds[0];
        stdin_fd_ = fds[1];
    } else {
        in_fd = checked(open("/dev/null", O_RDONLY | O_CLOEXEC), "open /dev/null");
    }
    int exec_error[2];  // the child reports a failed exec through it; closed by a good one
    // Close-on-exec makes this a signal: a successful exec closes the write end and the parent
    // reads end of file (0 bytes), while a failed one sends its errno first.
    checked(pipe2(exec_error, O_CLOEXEC), "pipe");

    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Ends with the test process, however that ends: SIGKILL, since a server or host asked
        // to end nicely may wait for clients that will never answer (jackd for the dead test's
        // client, jalv for jackd).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, no death signal would ever come; a changed
        // parent id shows that case.
        if (getppid() != parent) _exit(127);
        // The copies dup2 makes don't inherit close-on-exec, so these three survive exec while the
        // originals close.
        dup2(in_fd, STDIN_FILENO);
        dup2(log_fd, STDOUT_FILENO);
        dup2(log_fd, STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = write(exec_error[1], &error, sizeof error);
        _exit(127);
    }
    // Saved at once, since the close calls below may overwrite errno.
    const int fork_errno = errno;
    // The parent's own copy of the write end must go, or the read below would never see end of
    // file.
    close(exec_error[1]);
    close(log_fd);
    close(in_fd);
    if (pid_ < 0) {
        close(exec_error[0]);
        if (stdin_fd_ >= 0) close(stdin_fd_);
        throw std::runtime_error(std::string("fork: ") + std::strerror(fork_errno));
    }
    int error = 0;
    ssize_t got;
    do got = read(exec_error[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(exec_error[0]);
    if (got > 0) {
        // Collects the child that has just left with 127. The descriptor is closed here too, as no
        // destructor runs for a constructor that throws.
        reap(true);
        pid_ = -1;
        if (stdin_fd_ >= 0) close(stdin_fd_);
        stdin_fd_ = -1;
        throw std::runtime_error("cannot run " + name_ + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) stop();
    if (stdin_fd_ >= 0) close(stdin_fd_);
}

bool ChildProcess::reap(bool block) {
    if (status_ >= 0) return true;
    int status = 0;
    pid_t got;
    do got = waitpid(pid_, &status, block ? 0 : WNOHANG);
    while (got < 0 && errno == EINTR);
    // With WNOHANG, waitpid returns 0 while the child still runs.
    if (got != pid_) return false;
    // As in a shell: exit code 3 gives 3, death by SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool ChildProcess::running() { return pid_ > 0 && !reap(false); }

void ChildProcess::writeLine(const std::string& line) {
    if (stdin_fd_ < 0) throw std::logic_error(name_ + ": standard input is not a pipe or is closed");
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from what was written.
        const ssize_t wrote = write(stdin_fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0)
            throw std::runtime_error(name_ + ": cannot write to its standard input: " + std::strerror(errno));
        done += static_cast<std::size_t>(wrote);
    }
}

void ChildProcess::closeStdin() {
    if (stdin_fd_ >= 0) close(stdin_fd_);
    stdin_fd_ = -1;
}

// Polls every 10 ms; on a timeout it returns false and leaves the child running.
bool ChildProcess::wait(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return status_;
    // Noted before closeStdin() resets the descriptor: a child reading a pipe first gets `grace`
    // to end at end of input, others go straight to SIGTERM.
    const bool reads_stdin = stdin_fd_ >= 0;
    closeStdin();
    if (!reads_stdin || !wait(grace)) {
        kill(pid_, SIGTERM);
        if (!wait(grace)) {
            kill(pid_, SIGKILL);
            reap(true);
        }
    }
    pid_ = -1;
    return status_;
}

std::string ChildProcess::logTail(std::size_t lines) const {
    std::ifstream in(log_);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        // Holds at most `lines` lines in memory: with 12, the 13th pushes out the first.
        if (last.size() > lines) last.pop_front();
    }
    std::string text = "--- last lines of " + log_.string() + " (" + name_ + ") ---\n";
    for (const std::string& line : last) text += line + "\n";
    return text;
}

}  // namespace vorlane::test::hosts
