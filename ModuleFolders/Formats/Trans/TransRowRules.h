#pragma once

#include "Base/Json.h"

#include <string>
#include <vector>

namespace lirane {

// Whether a row of a Translator++ project must stay untranslated: the tool's colour tags say
// so, or its contexts show it is a name of a map, tileset, animation, common event or the
// like in an RPG Maker game, which the game looks up by its original text.
bool is_untranslatable_row(const std::string& text, const Json& tags,
                           const std::vector<std::string>& contexts);

// Whether something is left of the text once RPG Maker escape codes ("\C[2]") and white space
// are removed, and none of it is an ASCII letter.
bool is_free_of_latin_letters(const std::string& text);

} // namespace lirane
