// A one-line progress bar on stderr for long renders, drawn only when stderr is a terminal
// (so tests and pipes stay quiet). Main thread.
#pragma once

#include <chrono>
#include <cstdint>

class ProgressBar {
public:
    explicit ProgressBar(int64_t totalFrames);
    // Redraws at most ten times a second.
    void update(int64_t doneFrames);
    // Ends the line, if one was drawn.
    void finish();

private:
    int64_t totalFrames_;
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};
