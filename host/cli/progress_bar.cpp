/*
 * Draws a one-line bar that rewrites itself in place with a carriage return, skipping updates that
 * would change nothing.
 */
#include "host/cli/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vorlane::host::cli {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

ProgressBar::ProgressBar(bool allowed) : allowed_(allowed) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(int64_t done, int64_t total) {
    if (!allowed_) return;
    if (!shown_ && std::chrono::steady_clock::now() - started_ < std::chrono::seconds(1)) return;
    shown_ = true;
    // A total of 0 counts as 1 to avoid dividing by zero, and overshoot stops at 100.
    const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / std::max<int64_t>(total, 1), 0, 100));
    // After breakLine the same percentage is drawn again.
    if (percent == last_percent_ && on_line_) return;
    last_percent_ = percent;
    on_line_ = true;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\rrendering [");
    for (int i = 0; i < kWidth; ++i) std::fputc(i < filled ? '#' : '.', stderr);
    std::fprintf(stderr, "] %3d%%", percent);
    std::fflush(stderr);
}

void ProgressBar::breakLine() {
    if (on_line_) std::fputc('\n', stderr);
    on_line_ = false;
}

void ProgressBar::finish() {
    breakLine();
    // Later updates draw nothing, and the destructor can call finish again without a second
    // newline.
    allowed_ = false;
}

}  // namespace vorlane::host::cli
