#include "Base/Utf8.h"

namespace lirane {

std::size_t first_invalid_utf8(std::string_view text) {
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
