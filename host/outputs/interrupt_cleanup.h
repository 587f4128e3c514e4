#pragma once
// Temporary files that must not outlive the process: while a RemoveOnInterrupt lives, SIGINT,
// SIGTERM and SIGHUP first remove the listed files, then end the process by the same signal, as
// it would have ended without the handler. The paths are copied into a fixed table of C strings
// before the handlers are installed, so that the handler only reads them and calls unlink (both
// safe inside a signal handler). A signal the process ignores (nohup) stays ignored.
//
// While it lives, a file-size limit (SIGXFSZ) no longer kills the process: the write that passes
// the limit fails instead, and the render reports it and removes its files the ordinary way.
#include <string>
#include <vector>

namespace vorlane::host {

class RemoveOnInterrupt {
public:
    explicit RemoveOnInterrupt(const std::vector<std::string>& paths);
    ~RemoveOnInterrupt();  // the earlier handlers again
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

private:
    std::vector<std::string> paths_;
    std::vector<const char*> table_;
    bool armed_ = false;
};

}  // namespace vorlane::host
