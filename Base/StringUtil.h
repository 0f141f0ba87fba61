#pragma once

#include <string>
#include <string_view>

namespace lirane {

// True when the text is empty or holds only white space, Unicode spaces such as the
// ideographic space U+3000 included (what users of CJK texts type as "blank").
bool is_blank(std::string_view text);

// The text without white space at either end, Unicode white space included (what Python's
// str.strip() removes).
std::string_view trim(std::string_view text);

// The text without any white space or zero-width character (U+200B to U+200D, U+2060,
// U+FEFF): what a key pasted from a web page or a chat is once its invisible padding is gone.
std::string without_spaces(std::string_view text);

} // namespace lirane
