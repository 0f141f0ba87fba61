#pragma once

#include <string>
#include <string_view>

namespace lirane {

// The text of an HTML fragment: tags removed, character references decoded, text nodes
// joined in document order. Texts that can hold neither a tag nor a reference come back
// unchanged without being parsed.
std::string html_fragment_text(std::string_view fragment);

} // namespace lirane
