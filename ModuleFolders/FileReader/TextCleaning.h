#pragma once

#include <string>
#include <string_view>

namespace lirane {

// The text steps that prepare an item for language identification: game engines embed
// control codes, tags and variable names in their texts, and those would sway the
// identifier.

// Line breaks, dotted variable names, bracket tags (keeping quoted attribute values), colon
// tags (keeping their content), HTML markup, escape codes and numbered names removed;
// white space collapsed and trimmed.
std::string clean_text(std::string_view text);

// Punctuation other than the common sentence marks and every digit removed, runs of
// separators shortened; a text with at most 5 letters or digits keeps only those and its
// blanks.
std::string remove_symbols(std::string_view text);

// The trimmed text is not empty and holds no letter or digit.
bool is_symbols_only(std::string_view text);

// The whole text looks like a code identifier ("hp_max", "item42", "[name]", "dummy").
bool is_identifier_like(std::string_view text);

// Runs of Latin letters (ASCII and fullwidth), apostrophes and hyphens become blanks; white
// space collapsed and trimmed. Lets a Japanese line with an English word be identified on
// its Japanese part.
std::string strip_latin_letters(std::string_view text);

// Hiragana, katakana and the CJK unified ideographs: letters all, none of them white space
// or a digit, so the character tests of cleaning answer them without ICU's tables.
bool is_kana_or_ideograph(char32_t c);

} // namespace lirane
