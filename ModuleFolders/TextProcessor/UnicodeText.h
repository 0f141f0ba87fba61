#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lirane {

// The text without white space at either end; Unicode spaces such as U+3000 count, as they
// do in the texts users translate.
std::string strip_text(std::string_view text);
// The same, as a view into the text.
std::string_view stripped_view(std::string_view text);

// The characters (code points) of a UTF-8 text, each as a view into it.
std::vector<std::string_view> text_characters(std::string_view text);

// A character as one number: its UTF-8 bytes, first byte highest. Two characters are the
// same exactly when their numbers are, and numbers sort and compare far faster than the
// characters' bytes would.
using CharacterKey = std::uint32_t;

// The distinct characters of a UTF-8 text as sorted keys, without a view per character.
std::vector<CharacterKey> distinct_character_keys(std::string_view text);

// How many characters are in exactly one of two sets of distinct_character_keys.
std::size_t symmetric_difference_size(const std::vector<CharacterKey>& a,
                                      const std::vector<CharacterKey>& b);

// For text already known to be valid UTF-8, read on its bytes without decoding: the number
// of characters, and where the character that ends at `end` (> 0) starts.
std::size_t character_count(std::string_view text);
std::size_t previous_character(std::string_view text, std::size_t end);

// The text cut at every "\n" (a text without one gives one line).
std::vector<std::string> split_lines(std::string_view text);

// A pattern that matches the text literally.
std::string escape_pattern(std::string_view text);

// True when the text is non-empty and made only of (Unicode) digits.
bool is_digits(std::string_view text);

} // namespace lirane
