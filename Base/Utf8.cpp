#include "Base/Utf8.h"

#include <simdjson.h>

namespace lirane {

std::size_t first_invalid_utf8(std::string_view text) {
    // Every regular expression match checks its text, most of which is valid: the vector
    // check answers for those at a fraction of the cost of a step per character, and only a
    // bad text is walked to find where it goes wrong.
    if (simdjson::validate_utf8(text.data(), text.size())) {
        return std::string_view::npos;
    }
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i; // the common case, without the general step
            continue;
        }
        const auto step = utf8_step(text, i);
        if (!step.valid) {
            return i;
        }
        i += step.length;
    }
    return std::string_view::npos;
}

} // namespace lirane
