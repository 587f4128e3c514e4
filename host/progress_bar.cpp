/*
 * Draws a single line and redraws it in place with a carriage return, only when the whole
 * percentage changes.
 */
#include "host/progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace vorlane::host {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

// A total of at least 1 keeps the division in update from dividing by zero.
ProgressBar::ProgressBar(int64_t total, bool allowed) : total_(std::max<int64_t>(total, 1)), allowed_(allowed) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(int64_t done) {
    if (!allowed_) return;
    if (!drawn_ && std::chrono::steady_clock::now() - started_ < std::chrono::seconds(1)) return;
    drawn_ = true;
    const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / total_, 0, 100));
    if (percent == last_percent_) return;
    last_percent_ = percent;
    constexpr int kWidth = 40;
    // At 50 percent this gives 50 * 40 / 100 = 20 filled cells of 40.
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\rrendering [");
    for (int i = 0; i < kWidth; ++i) std::fputc(i < filled ? '#' : '.', stderr);
    std::fprintf(stderr, "] %3d%%", percent);
    std::fflush(stderr);
}

void ProgressBar::finish() {
    // Ends the bar's line so later messages start on their own; a second call, such as the
    // destructor's, prints nothing.
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
    allowed_ = false;
}

}  // namespace vorlane::host
