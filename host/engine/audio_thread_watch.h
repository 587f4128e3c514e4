#pragma once
// What a module does inside its process routine that a real-time host forbids: allocating or
// freeing memory, taking a lock, opening a file. The host's instances arm the watch around
// their calls into a module's process routine (ProcessCall); interposers on the allocation,
// locking and file-opening functions (host/cli/audio_thread_interposer.cpp, linked into the
// `vorlane` program) report every such call the armed thread makes. Host services that a
// module calls from its process routine are the host's own work and pause the watch
// (HostService).
//
// Without the interposer nothing is counted. With it, an intercepted call on an unarmed thread
// costs one thread-local read; arming costs two thread-local increments per process call.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::host::audio_thread {

enum class Event : int { kAllocation, kFree, kLock, kFileOpen };
inline constexpr int kEventKinds = 4;
inline constexpr int kStackDepth = 24;

// What the armed code did since the tally was last taken.
struct Tally {
    uint64_t counts[kEventKinds] = {};
    // The first call of each kind: the intercepted function and the stack that called it.
    const char* first_function[kEventKinds] = {};
    void* first_stack[kEventKinds][kStackDepth] = {};
    int first_depth[kEventKinds] = {};

    uint64_t total() const { return counts[0] + counts[1] + counts[2] + counts[3]; }
};

// Per thread: kept to three words, so that a host library loaded as a plug-in of another host
// asks little of its thread-local storage.
struct ThreadState {
    int armed;
    int paused;
    int in_hook;  // the watch's own work (a stack walk) is not counted
};

extern thread_local ThreadState t_state;

// Inside a module's process routine: counting is on.
class ProcessCall {
public:
    ProcessCall() { ++t_state.armed; }
    ~ProcessCall() { --t_state.armed; }
    ProcessCall(const ProcessCall&) = delete;
    ProcessCall& operator=(const ProcessCall&) = delete;
};

// Inside a host service a module called: counting pauses.
class HostService {
public:
    HostService() { ++t_state.paused; }
    ~HostService() { --t_state.paused; }
    HostService(const HostService&) = delete;
    HostService& operator=(const HostService&) = delete;
};

inline bool counting() { return t_state.armed > 0 && t_state.paused == 0 && t_state.in_hook == 0; }

// Called by the interposers on an armed thread; allocates nothing.
void note(Event event, const char* function) noexcept;

// Takes the tally (of every thread that was armed) and starts a new one.
Tally take();

// Made ready before a check: the stack walker loaded, the interposers confirmed to be in
// place (an allocation, a lock and a file open made while armed must each be seen). Empty
// when the watch works, else why it does not.
std::string prepare();

const char* eventName(Event event);  // "allocation", "free", "lock", "file open"

// Where a recorded stack leaves the allocator and the C and C++ libraries: the frames, as
// "file+offset (symbol)", innermost first, from the first one inside `prefer_file` if any
// frame lies there, else from the first one outside those libraries.
std::vector<std::string> describeStack(void* const* stack, int depth, const std::string& prefer_file);

}  // namespace vorlane::host::audio_thread
