#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// Marks the place of a bright blue arrow inside a row of a log table (rows are plain text;
// the arrow is the only markup they may carry).
inline constexpr std::string_view TABLE_ARROW = "\xEE\x80\x80"; // U+E000, private use

// Columns a text takes on a terminal: wide East Asian characters and emoji take two.
std::size_t display_width(std::string_view text);

// The console's width in columns (COLUMNS, then the terminal; 100 when neither is known).
std::size_t console_width();

// A single-column table over `width` columns drawn with ASCII characters, a rule between
// rows, long lines folded, the border green (success) or red, an empty line above and below.
// Rows are plain text and are shown literally; TABLE_ARROW becomes a bright blue "-->".
// Returns the finished text, with terminal colours when `colour` is set, for
// Console::print_plain: tables are large and printed from many threads, so they are not
// written as markup that the console would parse again.
std::string render_log_table(const std::vector<std::string>& rows, bool success, std::size_t width,
                             bool colour);

// "label  42% |########----------| 21/50" as one console line.
std::string render_progress_bar(std::string_view label, std::size_t done, std::size_t total,
                                std::size_t width = 30);

} // namespace lirane
