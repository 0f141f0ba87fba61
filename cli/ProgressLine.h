#pragma once

#include "Base/Json.h"

#include <chrono>

namespace lirane::cli {

// The live progress of a headless task: lines done of the total, requests, errors, tokens,
// lines per second and the time left. On a terminal one line is redrawn in place on the
// error stream; otherwise a line is written at most once a second.
class ProgressLine {
public:
    ProgressLine();
    // Takes a TASK_UPDATE payload (the task statistics); an empty one is ignored.
    void update(const Json& stats);
    // Ends the line in place so later output starts on a fresh line.
    void finish();

    static std::string format(const Json& stats);

private:
    bool terminal_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point last_written_{};
};

} // namespace lirane::cli
