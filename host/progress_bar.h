#pragma once
// A progress bar on standard error, shown only on a terminal and only for long work.
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace vorlane::host {

class ProgressBar {
public:
    // `allowed`: whether it may draw at all (a terminal); it appears once the work has taken
    // more than a second, so quick renders stay quiet.
    ProgressBar(int64_t total, bool allowed);
    ~ProgressBar();
    void update(int64_t done);
    void finish();

private:
    int64_t total_;
    bool allowed_;
    bool drawn_ = false;
    int last_percent_ = -1;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

bool standardErrorIsTerminal();

}  // namespace vorlane::host
