#pragma once
// A progress bar on standard error, shown only on a terminal and only for long work.
#include <cstdint>
#include <cstdio>

namespace vorlane::host {

class ProgressBar {
public:
    // `shown`: whether to draw at all (the caller decides: terminal and work > ~1 s).
    ProgressBar(int64_t total, bool shown);
    ~ProgressBar();
    void update(int64_t done);
    void finish();

private:
    int64_t total_;
    bool shown_;
    int last_percent_ = -1;
};

bool standardErrorIsTerminal();

}  // namespace vorlane::host
