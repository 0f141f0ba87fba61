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

// The character at `at` and its length in bytes; an ill-formed sequence is U+FFFD, so a
// stray byte such as 0xA0 never counts as a space.
std::pair<char32_t, std::size_t> decode_at(std::string_view text, std::size_t at) {
    const auto step = utf8_step(text, at);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
    if (!step.valid) {
        return {0xFFFD, step.length};
    }
    if (step.length == 1) {
        return {bytes[0], 1};
    }
    char32_t c = bytes[0] & (0xFF >> (step.length + 1));
    for (std::size_t k = 1; k < step.length; ++k) {
        c = (c << 6) | (bytes[k] & 0x3F);
    }
    return {c, step.length};
}

// Whether a byte can start the UTF-8 form of a white space character outside ASCII (U+0085
// and U+00A0 start with C2, U+1680 with E1, U+2000 to U+205F with E2, U+3000 with E3): any
// other character, CJK ones included, is judged by its first byte without decoding it.
bool may_start_wide_space(unsigned char byte) {
    return byte == 0xC2 || (byte >= 0xE1 && byte <= 0xE3);
}

// The length of the white space at the start of the text.
std::size_t leading_space_length(std::string_view text) {
    // ASCII bytes, most of any text, are judged without decoding.
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto byte = static_cast<unsigned char>(text[begin]);
        if (byte < 0x80) {
            if (!is_unicode_space(byte)) {
                break;
            }
            ++begin;
            continue;
        }
        if (!may_start_wide_space(byte)) {
            break;
        }
        const auto [c, length] = decode_at(text, begin);
        if (!is_unicode_space(c)) {
            break;
        }
        begin += length;
    }
    return begin;
}

} // namespace

std::string_view trim(std::string_view text) {
    const std::size_t begin = leading_space_length(text);
    // Backwards: the last character that is not a space ends the text; a space is found by
    // stepping back to the lead byte of each character.
    std::size_t end = text.size();
    while (end > begin) {
        if (const auto byte = static_cast<unsigned char>(text[end - 1]); byte < 0x80) {
            if (!is_unicode_space(byte)) {
                break;
            }
            --end;
            continue;
        }
        std::size_t lead = end - 1;
        while (lead > begin && is_utf8_continuation(text[lead]) && end - lead < 4) {
            --lead;
        }
        if (!may_start_wide_space(static_cast<unsigned char>(text[lead]))) {
            break;
        }
        const auto [c, length] = decode_at(text, lead);
        if (lead + length != end || !is_unicode_space(c)) {
            break;
        }
        end = lead;
    }
    return text.substr(begin, end - begin);
}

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
    // Only the front needs looking at: a text is blank when its white space runs to the end.
    return leading_space_length(text) == text.size();
}

} // namespace lirane
