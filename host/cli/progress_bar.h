#pragma once
// A progress bar on standard error, shown only on a terminal and only for long work.
#include <chrono>
#include <cstdint>

namespace vorlane::host::cli {

class ProgressBar {
public:
    // `allowed`: whether it may draw at all (a terminal); it appears once the work has taken
    // more than a second, so quick renders stay quiet.
    explicit ProgressBar(bool allowed);
    ~ProgressBar();
    void update(int64_t done, int64_t total);
    // Ends the bar's line so that a message can be printed; the bar is drawn again below it.
    void breakLine();
    // Ends the bar for good.
    void finish();

private:
    bool allowed_;
    bool shown_ = false;    // past the first second
    bool on_line_ = false;  // the cursor sits at the end of the bar
    int last_percent_ = -1;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

bool standardErrorIsTerminal();

}  // namespace vorlane::host::cli
