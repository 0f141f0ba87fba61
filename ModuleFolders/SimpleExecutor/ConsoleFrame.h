#pragma once

#include <string>
#include <string_view>

namespace lirane {

// The box a one-off job draws around each of its batches on the console:
//
//   ╔════════...
//   ║     批次 1/3     ...
//   ╠════════...
//   ├─ step
//   ├────────...
//   └─ outcome
class ConsoleFrame {
public:
    static constexpr std::size_t WIDTH = 50;

    // The three lines that open a frame, the header centred between them.
    static std::string header(std::string_view title);
    // "├" and a line across the frame.
    static std::string rule();
    // The text centred in `width` characters, as Python's str.center places it.
    static std::string centred(std::string_view text, std::size_t width);
};

} // namespace lirane
