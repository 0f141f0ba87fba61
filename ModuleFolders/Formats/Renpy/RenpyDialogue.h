#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// The quoted text of a script line: the text between its last two double quotes, and the tag
// before them (everything before the second-to-last quote, trimmed): a speaker, a character
// expression, or nothing. None for a line with fewer than two double quotes.
struct RenpyDialogue {
    std::string tag;
    std::string text;
};
std::optional<RenpyDialogue> renpy_dialogue(std::string_view line);

// A translation made safe to put between the quotes of a line: every double quote gets a
// backslash, except one already escaped and the pairs `""` and `" "`.
std::string escape_renpy_quotes(std::string_view text);

// The lines of a script as the reader numbers them, each with its own line ending, so that
// joining them gives the script back byte for byte.
std::vector<std::string_view> renpy_lines_with_endings(std::string_view text);

} // namespace lirane
