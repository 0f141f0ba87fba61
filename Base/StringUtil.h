#pragma once

#include <string_view>

namespace lirane {

// True when the text is empty or holds only white space, Unicode spaces such as the
// ideographic space U+3000 included (what users of CJK texts type as "blank").
bool is_blank(std::string_view text);

} // namespace lirane
