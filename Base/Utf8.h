#pragma once

#include <cstddef>
#include <string_view>

namespace lirane {

// One step through UTF-8 text: the well-formed character at `at` (`valid`, `length` its
// bytes), or an ill-formed sequence (`length` its maximal subpart, at least 1 byte: what a
// decoder replaces with one U+FFFD). Overlong forms, surrogates and code points above
// U+10FFFF are ill-formed.
struct Utf8Step {
    std::size_t length;
    bool valid;
};

Utf8Step utf8_step(std::string_view text, std::size_t at);

} // namespace lirane
