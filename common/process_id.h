#pragma once
// The id of the running process, for names that must differ between processes.
#if defined(_WIN32)
#include <process.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vorlane {

inline unsigned long currentProcessId() {
#if defined(_WIN32)
    return static_cast<unsigned long>(_getpid());
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// False only when no process of that id runs (a process of another user still counts as
// running). Where that cannot be asked, every process counts as running.
inline bool processIsRunning(unsigned long process) {
#if defined(_WIN32)
    (void)process;
    return true;
#else
    const auto id = static_cast<pid_t>(process);
    if (id <= 0 || static_cast<unsigned long>(id) != process) return true;
    return ::kill(id, 0) == 0 || errno != ESRCH;
#endif
}

}  // namespace vorlane
