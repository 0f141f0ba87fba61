#include "Base/Cl100kSplitter.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <memory>

namespace lirane {

const std::string_view Cl100kSplitter::PATTERN =
    R"((?i:'s|'t|'re|'ve|'m|'ll|'d)|[^\r\n\p{L}\p{N}]?\p{L}+|\p{N}{1,3}| ?[^\s\p{L}\p{N}]+[\r\n]*|\s*[\r\n]+|\s+(?!\S)|\s+)";

namespace {

// What the pattern tells apart: \p{L}, \p{N}, \s without CR and LF, CR and LF, and the rest.
enum class Kind : std::uint8_t { LETTER, NUMBER, SPACE, NEWLINE, OTHER };

// \s as PCRE2 reads it with UCP: the separators (Z) and the horizontal and vertical spaces it
// lists by name, which add the ASCII controls, NEL and U+180E.
bool is_space(char32_t c) {
    switch (c) {
    case 0x09:
    case 0x0B:
    case 0x0C:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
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

Kind kind_of_non_ascii(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
        return Kind::LETTER;
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
        return Kind::NUMBER;
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return Kind::SPACE;
    default:
        return is_space(c) ? Kind::SPACE : Kind::OTHER;
    }
}

// Kinds of the Basic Multilingual Plane, looked up once: a table read is a fraction of ICU's
// lookup, and the scan classifies every character of every text it counts.
const Kind* bmp_kinds() {
    static const std::unique_ptr<Kind[]> kinds = [] {
        auto table = std::make_unique<Kind[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            table[c] = kind_of_non_ascii(c);
        }
        return table;
    }();
    return kinds.get();
}

const std::array<Kind, 128> ASCII_KINDS = [] {
    std::array<Kind, 128> kinds{};
    for (char32_t c = 0; c < 128; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            kinds[c] = Kind::LETTER;
        } else if (c >= '0' && c <= '9') {
            kinds[c] = Kind::NUMBER;
        } else if (c == '\r' || c == '\n') {
            kinds[c] = Kind::NEWLINE;
        } else {
            kinds[c] = is_space(c) ? Kind::SPACE : Kind::OTHER;
        }
    }
    return kinds;
}();

struct Char {
    char32_t code = 0;
    std::size_t length = 0; // 0 past the end of the text
    Kind kind = Kind::OTHER;
};

// The character at `at`, from valid UTF-8. Inlined: the scan calls it for every character.
[[gnu::always_inline]] inline Char char_at(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        return {lead, 1, ASCII_KINDS[lead]};
    }
    Char c;
    if (lead < 0xE0) {
        c.code = (char32_t{lead} & 0x1F) << 6 | (bytes[1] & 0x3F);
        c.length = 2;
    } else if (lead < 0xF0) {
        c.code =
            (char32_t{lead} & 0x0F) << 12 | (char32_t{bytes[1]} & 0x3F) << 6 | (bytes[2] & 0x3F);
        c.length = 3;
    } else {
        c.code = (char32_t{lead} & 0x07) << 18 | (char32_t{bytes[1]} & 0x3F) << 12 |
                 (char32_t{bytes[2]} & 0x3F) << 6 | (bytes[3] & 0x3F);
        c.length = 4;
    }
    static const Kind* const bmp = bmp_kinds();
    c.kind = c.code < 0x10000 ? bmp[c.code] : kind_of_non_ascii(c.code);
    return c;
}

// End of the run of characters of `kind` from `at`. ASCII and three-byte characters (most of
// Chinese, Japanese and Korean text) are classified here directly, the rest through char_at.
std::size_t run_end(std::string_view text, std::size_t at, Kind kind) {
    static const Kind* const bmp = bmp_kinds();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (at < text.size()) {
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            if (ASCII_KINDS[lead] != kind) {
                break;
            }
            ++at;
        } else if ((lead & 0xF0) == 0xE0) { // valid text: two continuation bytes follow
            const char32_t code = (char32_t{lead} & 0x0F) << 12 |
                                  (char32_t{bytes[at + 1]} & 0x3F) << 6 | (bytes[at + 2] & 0x3F);
            if (bmp[code] != kind) {
                break;
            }
            at += 3;
        } else {
            const Char c = char_at(text, at);
            if (c.kind != kind) {
                break;
            }
            at += c.length;
        }
    }
    return at;
}

bool is_ascii_letter(char32_t c, char lower) {
    return c == static_cast<char32_t>(lower) || c == static_cast<char32_t>(lower - 'a' + 'A');
}

// End of "'s", "'t", "'re", "'ve", "'m", "'ll" or "'d" in any case at `at`, or 0. Caseless
// matching lets the long s (U+017F) stand for an s, as case folding has it.
std::size_t contraction_end(std::string_view text, std::size_t at) {
    const Char first = char_at(text, at + 1);
    const char32_t c = first.code;
    if (first.length == 0) {
        return 0;
    }
    if (is_ascii_letter(c, 's') || c == 0x17F || is_ascii_letter(c, 't') ||
        is_ascii_letter(c, 'm') || is_ascii_letter(c, 'd')) {
        return at + 1 + first.length;
    }
    const char32_t second = char_at(text, at + 2).code;
    if (((is_ascii_letter(c, 'r') || is_ascii_letter(c, 'v')) && is_ascii_letter(second, 'e')) ||
        (is_ascii_letter(c, 'l') && is_ascii_letter(second, 'l'))) {
        return at + 3;
    }
    return 0;
}

} // namespace

// The pattern's alternatives, tried in its order; each comment gives the one a branch takes.
std::size_t Cl100kSplitter::piece_end(std::string_view text, std::size_t start) {
    const Char first = char_at(text, start);
    if (first.code == '\'') {
        if (const std::size_t end = contraction_end(text, start)) {
            return end; // (?i:'s|'t|'re|'ve|'m|'ll|'d)
        }
    }
    if (first.kind == Kind::LETTER) {
        return run_end(text, start, Kind::LETTER); // \p{L}+
    }
    const Char second = char_at(text, start + first.length);
    if (first.kind != Kind::NUMBER && first.kind != Kind::NEWLINE && second.kind == Kind::LETTER &&
        second.length != 0) {
        return run_end(text, start + first.length, Kind::LETTER); // [^\r\n\p{L}\p{N}]\p{L}+
    }
    if (first.kind == Kind::NUMBER) { // \p{N}{1,3}
        std::size_t end = start + first.length;
        for (int more = 0; more < 2; ++more) {
            const Char next = char_at(text, end);
            if (next.length == 0 || next.kind != Kind::NUMBER) {
                break;
            }
            end += next.length;
        }
        return end;
    }
    const bool space_then_other =
        first.code == ' ' && second.length != 0 && second.kind == Kind::OTHER;
    if (first.kind == Kind::OTHER || space_then_other) { // ` ?[^\s\p{L}\p{N}]+[\r\n]*`
        const std::size_t others = run_end(text, start + (space_then_other ? 1 : 0), Kind::OTHER);
        return run_end(text, others, Kind::NEWLINE);
    }

    // A run of white space. \s*[\r\n]+ ends it after its last line break; \s+(?!\S) leaves its
    // last character to start the next piece when something follows; \s+ takes it whole.
    std::size_t end = start;
    std::size_t after_line_break = 0;
    std::size_t last_start = start;
    std::size_t characters = 0;
    for (Char c = first; c.length != 0 && (c.kind == Kind::SPACE || c.kind == Kind::NEWLINE);
         c = char_at(text, end)) {
        last_start = end;
        end += c.length;
        ++characters;
        if (c.kind == Kind::NEWLINE) {
            after_line_break = end;
        }
    }
    if (after_line_break != 0) {
        return after_line_break;
    }
    if (end == text.size() || characters == 1) {
        return end;
    }
    return last_start;
}

} // namespace lirane
