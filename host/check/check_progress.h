#pragma once
// Where a check is, for the watchdog and for a crash report: a heartbeat and a short text, kept
// in memory that the process which started the check can read (check_runner.cpp).
#include <atomic>
#include <cstdint>

namespace vorlane::host::check {

struct ProgressBoard {
    std::atomic<uint64_t> beats{0};
    char step[240] = {};
    char module[128] = {};  // the module's name, once the file has loaded
};

// The board the steps below write to (none: they do nothing).
void useProgressBoard(ProgressBoard* board);
// A new step ("input run 1, block 17 …", printf style); also a heartbeat.
void progressStep(const char* format, ...) __attribute__((format(printf, 1, 2)));
void progressModule(const char* name);

}  // namespace vorlane::host::check
