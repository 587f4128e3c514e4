/*
 * Ties signal handlers to the lifetime of an object through file-wide state, because a handler
 * receives only the signal number. The constructor publishes the path table and then installs the
 * handlers; the destructor goes in the opposite order, so a handler never runs without its table.
 */
#include "host/outputs/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>

namespace vorlane::host {

namespace {

constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};

// What the handler reads: set before the handlers go in, cleared after they are out.
std::atomic<const char* const*> g_table{nullptr};
std::atomic<std::size_t> g_count{0};
static_assert(std::atomic<const char* const*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

// The earlier actions, in the same order as kEndingSignals, so that one index serves both arrays.
struct sigaction g_previous[kEndingSignals.size()];
struct sigaction g_previous_file_size;

extern "C" void removeAndEnd(int signal_number) {
    const char* const* table = g_table.load();
    const std::size_t count = g_count.load();
    // The result of unlink is ignored: a file already gone must not keep the rest from being
    // removed.
    for (std::size_t i = 0; table != nullptr && i < count; ++i) ::unlink(table[i]);
    // SA_RESETHAND put the default action back; the signal is delivered again once this returns.
    ::raise(signal_number);
}

}  // namespace

// The paths are copied first because table_ points into the copies' characters; paths_ must not
// change afterwards.
RemoveOnInterrupt::RemoveOnInterrupt(const std::vector<std::string>& paths) : paths_(paths) {
    // armed_ stays false here, so the inner object's destructor leaves the outer one's handlers
    // and table alone.
    if (g_table.load() != nullptr) return;  // one at a time; an inner one adds nothing
    for (const std::string& path : paths_) table_.push_back(path.c_str());
    // The count goes in before the table, since a non-null table is what tells the handler to use
    // it.
    g_count.store(table_.size());
    g_table.store(table_.data());
    armed_ = true;

    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // Holds back the other ending signals while the handler runs, so a SIGTERM arriving during
    // SIGINT cannot end the process halfway through the removals.
    for (const int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        // Queried without installing anything, since whether the signal is ignored decides if the
        // handler goes in; the saved action also serves the destructor.
        sigaction(kEndingSignals[i], nullptr, &g_previous[i]);
        if (g_previous[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &g_previous_file_size);
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    if (!armed_) return;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    sigaction(SIGXFSZ, &g_previous_file_size, nullptr);
    g_table.store(nullptr);
    g_count.store(0);
}

}  // namespace vorlane::host
