#pragma once

#include <cstddef>
#include <string>

namespace lirane {

// A speaker's name travels to the model in brackets before the text ("[Alice]Hello"), so the
// answer usually starts with the translated name in brackets; these take it off again.

// Takes off the bracketed prefix of one speaker. A name that itself holds "]" ends at the
// matching "]" of the text as long as the translation keeps as many; otherwise at the first.
// Text that does not start with "[", or has no "]" after it, comes back unchanged.
std::string strip_speaker_prefix(const std::string& name, const std::string& text);

// Takes off `count` bracketed names, each after optional white space, and the white space after
// them. When the text does not start with that many bracketed names, it comes back whole.
std::string strip_bracketed_names(std::size_t count, const std::string& text);

} // namespace lirane
