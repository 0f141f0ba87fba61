#pragma once

#include <string_view>
#include <vector>

namespace lirane {

// Finds the lines of a Markdown text that are not prose and must come back exactly as they
// were: fenced code blocks (``` or ~~~, fences included, indented or not, an unclosed one
// runs to the end), a YAML (---) or TOML (+++) front-matter block at the very start, link
// reference definitions ("[id]: url", not footnotes "[^1]: text"), and HTML comments that
// start a line (up to the line that closes them).
std::vector<bool> non_prose_lines(const std::vector<std::string_view>& lines);

} // namespace lirane
