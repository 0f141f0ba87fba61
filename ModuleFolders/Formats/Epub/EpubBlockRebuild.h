#pragma once

#include <string>
#include <string_view>

namespace lirane {

// The greyed look of the source copy in a bilingual book.
inline constexpr std::string_view BILINGUAL_SOURCE_STYLE =
    "opacity:0.8; color:#888; font-size:0.85em; font-style:italic; margin-top:0.2em";

// The block's element (same name, same attributes) holding only the translation, behind the
// indentation of blanks and ideographic spaces the source text began with. Inline markup of
// the source (emphasis, links, ruby) is not carried over.
std::string translated_block(std::string_view original_html, std::string_view translation);

// The translated block and, beside it, the source block greyed out and without its id (the
// translation keeps the id, so links into the book still land), in the order asked for. A list
// item or table cell is not doubled, which would add a bullet or shift the columns: it holds
// its greyed source and its translation, one after a line break.
std::string bilingual_block(std::string_view original_html, std::string_view translation,
                            bool source_first);

} // namespace lirane
