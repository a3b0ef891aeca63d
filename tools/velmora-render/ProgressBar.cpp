// Terminal progress bar; see ProgressBar.h.
#include "ProgressBar.h"

#include <unistd.h>

#include <cstdio>

// Decides whether to draw once, here: only when stderr is a terminal.
ProgressBar::ProgressBar(int64_t totalFrames)
    : totalFrames_(totalFrames), enabled_(isatty(STDERR_FILENO) == 1) {}

void ProgressBar::update(int64_t doneFrames) {
    if (!enabled_ || totalFrames_ <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    // Skips redraws within 100 ms of the last one, but never skips the first draw or the one at
    // completion, so a finished render always shows 100%.
    if (drawn_ && doneFrames < totalFrames_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    drawn_ = true;

    constexpr int kWidth = 40;
    const double fraction = static_cast<double>(doneFrames) / static_cast<double>(totalFrames_);
    // Truncates: at half done 20 of the 40 cells are '#', shown as " 50%".
    const int filled = static_cast<int>(fraction * kWidth);
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
    bar[kWidth] = '\0';
    // Starts with "\r", which returns to the start of the line so each draw overwrites the
    // previous one.
    std::fprintf(stderr, "\r[%s] %3d%%", bar, static_cast<int>(fraction * 100.0));
    std::fflush(stderr);
}

// Resets drawn_, so a second call adds no further newline.
void ProgressBar::finish() {
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
}
