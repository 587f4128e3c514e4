#pragma once
// The id of the running process, for names that must differ between processes.
#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace vorlane {

inline unsigned long currentProcessId() {
#if defined(_WIN32)
    return static_cast<unsigned long>(_getpid());
#else
    return static_cast<unsigned long>(getpid());
#endif
}

}  // namespace vorlane
