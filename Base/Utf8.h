#pragma once

#include <cstddef>
#include <string_view>

namespace lirane {

// Whether the byte continues a character (10xxxxxx) rather than starting one.
inline bool is_utf8_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// One step through UTF-8 text: the well-formed character at `at` (`valid`, `length` its
// bytes), or an ill-formed sequence (`length` its maximal subpart, at least 1 byte: what a
// decoder replaces with one U+FFFD). Overlong forms, surrogates and code points above
// U+10FFFF are ill-formed.
struct Utf8Step {
    std::size_t length;
    bool valid;
};

// Inline: the validators and splitters call it once per character of every text they see,
// and a function call per character cost more than the check itself.
inline Utf8Step utf8_step(std::string_view text, std::size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[at];
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    for (std::size_t end = at + 1; end < at + length; ++end) {
        const bool first = end == at + 1;
        if (end == text.size() || bytes[end] < (first ? low : 0x80) ||
            bytes[end] > (first ? high : 0xBF)) {
            return {end - at, false};
        }
    }
    return {length, true};
}

// The code point of the well-formed character that `step` found at `at`.
inline char32_t utf8_code_point(std::string_view text, std::size_t at, Utf8Step step) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
    constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = bytes[0] & LEAD_BITS[step.length];
    for (std::size_t i = 1; i < step.length; ++i) {
        point = (point << 6) | (bytes[i] & 0x3F);
    }
    return point;
}

// Offset of the first byte that does not start a well-formed UTF-8 sequence, or npos.
std::size_t first_invalid_utf8(std::string_view text);

} // namespace lirane
