#include "Base/StringUtil.h"

#include "Base/Utf8.h"

#include <cstdint>
#include <utility>

namespace lirane {

namespace {

bool is_unicode_space(char32_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x1F:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool is_zero_width(char32_t c) {
    return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

// The character at `at` and its length in bytes; a stray or cut-short byte is itself.
std::pair<char32_t, std::size_t> decode_at(std::string_view text, std::size_t at) {
    const auto step = utf8_step(text, at);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
    if (!step.valid || step.length == 1) {
        return {bytes[0], step.length};
    }
    char32_t c = bytes[0] & (0xFF >> (step.length + 1));
    for (std::size_t k = 1; k < step.length; ++k) {
        c = (c << 6) | (bytes[k] & 0x3F);
    }
    return {c, step.length};
}

} // namespace

std::string without_spaces(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = decode_at(text, at);
        if (!is_unicode_space(c) && !is_zero_width(c)) {
            kept.append(text, at, length);
        }
        at += length;
    }
    return kept;
}

bool is_blank(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t c = byte;
        std::size_t length = 1;
        if (byte >= 0xF0) {
            length = 4;
            c = byte & 0x07;
        } else if (byte >= 0xE0) {
            length = 3;
            c = byte & 0x0F;
        } else if (byte >= 0xC0) {
            length = 2;
            c = byte & 0x1F;
        } else if (byte >= 0x80) {
            return false; // a stray continuation byte is content, not space
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (!is_unicode_space(c)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace lirane
