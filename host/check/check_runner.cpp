/*
 * Forks a child that runs checkPlugin on one file while the parent watches it. Two channels join
 * them: a pipe carries the module name and the findings as text lines, and a ProgressBoard in
 * shared memory carries heartbeats and the current step. The results go into the pipe only after
 * checkPlugin has returned or thrown, so after a crash or a hang the board is what tells where the
 * check was. The parent reads until the pipe closes or the heartbeat stalls, reaps the child, then
 * turns the lines and the exit status into findings.
 */
#include "host/check/check_runner.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <new>

#include "host/check/check_progress.h"
#include "host/outputs/temporary_folder.h"

namespace vorlane::host::check {

namespace {

// Lines from child to parent: "M\t<module>" once, then "F\t<aspect>\t<text>" per finding.
std::string oneLine(std::string text) {
    // The parent splits the stream at newlines, so a line break inside a finding would cut its
    // record in two.
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}

void writeAll(int fd, const std::string& text) {
    // write() may take only part of the text, so the loop sends the rest; on an error the
    // remainder is dropped.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

// The check in the child, in a folder of its own that is gone when this returns; the exit status.
int checkInChild(int fd, const std::filesystem::path& file, CheckOptions options) {
    std::error_code error;
    const TemporaryFolder folder("vorlane-check", error, "/tmp");
    if (error) {
        writeAll(fd, "F\t0\tno temporary folder for the check: " + error.message() + "\n");
        return 3;
    }
    options.data_root = folder.path();
    try {
        const PluginReport report = checkPlugin(file, options);
        writeAll(fd, "M\t" + oneLine(report.module) + "\n");
        for (const Finding& finding : report.findings.all())
            writeAll(fd,
                     "F\t" + std::to_string(static_cast<int>(finding.aspect)) + "\t" + oneLine(finding.text) + "\n");
    } catch (const std::exception& problem) {
        writeAll(fd, "F\t1\tthe check stopped: " + oneLine(problem.what()) + "\n");
        // Status 4 tells the parent that the finding is already in the pipe, so it adds none for
        // the exit status.
        return 4;
    }
    return 0;
}

// _exit skips the atexit handlers and static destructors that fork copied from the parent.
// checkInChild has returned by then, so its locals are already destroyed.
[[noreturn]] void childMain(int fd, ProgressBoard* board, const std::filesystem::path& file,
                            const CheckOptions& options) {
    useProgressBoard(board);
    ::_exit(checkInChild(fd, file, options));
}

// sigabbrev_np gives the name without its prefix, "SEGV" for SIGSEGV, and null for a number it
// does not know.
std::string signalName(int signal) {
    const char* name = ::sigabbrev_np(signal);
    return name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(signal);
}

}  // namespace

IsolatedReport runIsolated(const std::filesystem::path& file, const CheckOptions& options, int hang_seconds) {
    IsolatedReport result;
    // MAP_SHARED keeps this memory common to both processes after the fork; a private mapping
    // would hide the child's heartbeats from the parent.
    void* shared = ::mmap(nullptr, sizeof(ProgressBoard), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("no shared memory for the check's watchdog");
    auto* board = new (shared) ProgressBoard;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("no pipe for the check");
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start a process for the check");
    if (child == 0) {
        ::close(pipe_fds[0]);
        childMain(pipe_fds[1], board, file, options);
    }
    ::close(pipe_fds[1]);

    std::string received;
    bool hung = false;
    uint64_t beats = board->beats.load(std::memory_order_acquire);
    auto last_beat = std::chrono::steady_clock::now();
    while (true) {
        pollfd watch{pipe_fds[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, 200);
        if (ready > 0) {
            char chunk[4096];
            const ssize_t got = ::read(pipe_fds[0], chunk, sizeof chunk);
            // End of file comes only when every write end is closed, which is why the parent
            // closes its own copy right after the fork.
            if (got <= 0) break;  // the child is done (or gone)
            received.append(chunk, static_cast<std::size_t>(got));
        }
        const uint64_t now_beats = board->beats.load(std::memory_order_acquire);
        const auto now = std::chrono::steady_clock::now();
        // Only a changed heartbeat restarts the time limit; bytes from the pipe do not.
        if (now_beats != beats) {
            beats = now_beats;
            last_beat = now;
        } else if (now - last_beat > std::chrono::seconds(hang_seconds)) {
            ::kill(child, SIGKILL);
            hung = true;
            break;
        }
    }
    ::close(pipe_fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    std::size_t start = 0;
    while (start < received.size()) {
        const std::size_t end = received.find('\n', start);
        // A child that died while writing can leave a last line without its newline; that fragment
        // is ignored.
        if (end == std::string::npos) break;
        const std::string line = received.substr(start, end - start);
        start = end + 1;
        if (line.rfind("M\t", 0) == 0) {
            result.module = line.substr(2);
        } else if (line.rfind("F\t", 0) == 0) {
            // In "F\t3\ttext" the search from index 2 finds the tab at 3, so the aspect is "3" and
            // the text starts at 4.
            const std::size_t tab = line.find('\t', 2);
            if (tab == std::string::npos) continue;
            result.findings.push_back(
                {static_cast<Aspect>(std::atoi(line.substr(2, tab - 2).c_str())), line.substr(tab + 1)});
        }
    }
    // The child may have been stopped in the middle of writing the text, so the terminator is set
    // here before it is read as a string.
    board->step[sizeof board->step - 1] = '\0';
    const std::string step = board->step;
    board->module[sizeof board->module - 1] = '\0';
    // The "M" line is sent after the checks, so a child that crashed during them leaves only the
    // name on the board.
    if (result.module.empty()) result.module = board->module;
    // The hang is tested first because the SIGKILL sent above would otherwise be reported as a
    // crash.
    if (hung)
        result.findings.push_back({Aspect::kInput, "no progress for " + std::to_string(hang_seconds) +
                                                       " s, stopped (a hang) during: " + step});
    else if (WIFSIGNALED(status))
        result.findings.push_back(
            {Aspect::kInput, "crashed with " + signalName(WTERMSIG(status)) + " during: " + step});
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 4)
        result.findings.push_back({Aspect::kInput, "the check process ended with status " +
                                                       std::to_string(WEXITSTATUS(status)) + " during: " + step});
    board->~ProgressBoard();
    ::munmap(shared, sizeof(ProgressBoard));
    return result;
}

}  // namespace vorlane::host::check
