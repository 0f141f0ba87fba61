/*
 * Shows task statistics on the error stream, which keeps them out of standard output. Whether that
 * stream is a terminal is decided once at construction, and updates are then redrawn in place or
 * throttled accordingly.
 */
#include "cli/ProgressLine.h"

#include <fmt/format.h>
#include <iostream>
#include <unistd.h>

namespace lirane::cli {

ProgressLine::ProgressLine() : terminal_(isatty(STDERR_FILENO) != 0) {}

std::string ProgressLine::format(const Json& stats) {
    const auto line = stats.value("line", 0LL);
    const auto total = stats.value("total_line", 0LL);
    const auto seconds = stats.value("time", 0.0);
    const double rate = seconds > 0 ? static_cast<double>(line) / seconds : 0.0;
    std::string left = "-";
    // With 50 of 200 lines done in 100 s the rate is 0.5, so the 150 left need 300 s, shown as
    // 0:05:00. The dash stays when there is no rate yet or no line is left.
    if (rate > 0 && total > line) {
        const auto remaining = static_cast<long long>(static_cast<double>(total - line) / rate);
        left = fmt::format("{}:{:02}:{:02}", remaining / 3600, remaining / 60 % 60, remaining % 60);
    }
    return fmt::format(
        "{}/{} lines | {} requests | {} errors | {} tokens | {:.1f} lines/s | {} left", line, total,
        stats.value("total_requests", 0LL), stats.value("error_requests", 0LL),
        stats.value("token", 0LL), rate, left);
}

void ProgressLine::update(const Json& stats) {
    if (!stats.is_object() || stats.empty()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (terminal_) {
        // The carriage return and the erase sequence clear the old line first, so a shorter text
        // leaves no tail of a longer one.
        std::cerr << "\r\x1b[2K" << format(stats) << std::flush;
        drawn_ = true;
    } else if (now - last_written_ >= std::chrono::seconds(1)) {
        std::cerr << format(stats) << '\n' << std::flush;
        last_written_ = now;
    }
}

void ProgressLine::finish() {
    if (terminal_ && drawn_) {
        std::cerr << '\n' << std::flush;
        // Resetting the mark makes a second call write nothing until another update has drawn.
        drawn_ = false;
    }
}

} // namespace lirane::cli
