#include "ModuleFolders/FileReader/TextCleaning.h"

#include "Base/Regex.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/FileReader/HtmlText.h"

#include <type_traits>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace lirane {

namespace {

// ASCII letters and the fullwidth Latin capitals and small letters.
#define LATIN "a-zA-Z\\x{FF21}-\\x{FF3A}\\x{FF41}-\\x{FF5A}"

const Regex& variable_name() {
    static const Regex re(R"re(\b[a-zA-Z_$][a-zA-Z0-9_$]*\.[a-zA-Z_$][a-zA-Z0-9_$]*)re");
    return re;
}

// "[name attr="quoted" other='quoted' bare=value]". Each attribute begins with white space,
// so the optional blanks between the name and the first attribute need no pattern of their
// own (which would make the matcher backtrack over the same blanks twice).
const Regex& bracket_tag() {
    static const Regex re(
        R"re(\[[a-zA-Z]\w*(?:\s+\w+\s*=\s*(?:"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'|[^\s\]]+))*\s*\])re");
    return re;
}

const Regex& quoted_attribute() {
    static const Regex re(R"re(\w+\s*=\s*(?:"((?:\\.|[^"\\])*)"|'((?:\\.|[^'\\])*)'))re");
    return re;
}

const Regex& colon_tag() {
    static const Regex re(R"re(<[^:]+:(.*?)>)re");
    return re;
}

const Regex& escaped_line_breaks() {
    static const Regex re(R"re(^(?:\\n)+|(?:\\n)+$)re");
    return re;
}

const Regex& control_code() {
    static const Regex re(R"re(\\{1,2}[)re" LATIN
                          R"re(]{1,2}\[\d+]|if\(.{0,16}[vs]\[\d+].{0,16}\)|\\n|[)re" LATIN
                          R"re(]+\d+(?!\d*[)re" LATIN R"re(]))re");
    return re;
}

const Regex& identifier() {
    static const Regex re(R"re(^(?:(?=.*[_$])(?=.*[)re" LATIN R"re(\d])[)re" LATIN
                          R"re(\d_$]+|\[[)re" LATIN R"re(\d_$]+]|\{[)re" LATIN
                          R"re(\d_$]+}|(?=.*[)re" LATIN R"re(])(?=.*\d)[)re" LATIN
                          R"re(\d]*|dummy)$)re");
    return re;
}

#undef LATIN

bool is_ascii_letter_or_digit(UChar32 c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The three character tests below answer ASCII, kana and ideographs themselves: the lookup
// in ICU's tables costs more than the rest of cleaning for Latin and for Japanese texts.
bool is_space(UChar32 c) {
    // Python's notion of white space: Unicode White_Space plus the file, group, record and
    // unit separators.
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
    }
    return !is_kana_or_ideograph(c) && u_isUWhiteSpace(c);
}

bool is_letter_or_digit(UChar32 c) {
    if (c < 0x80) {
        return is_ascii_letter_or_digit(c);
    }
    return is_kana_or_ideograph(c) || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool is_digit(UChar32 c) {
    if (c < 0x80) {
        return c >= '0' && c <= '9';
    }
    return !is_kana_or_ideograph(c) && u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

bool is_variable_character(char c) {
    return is_ascii_letter_or_digit(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The dotted-name pattern needs a "." between a name character and a name start.
bool may_hold_dotted_name(std::string_view text) {
    for (auto dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', dot + 1)) {
        if (dot > 0 && dot + 1 < text.size() && is_variable_character(text[dot - 1]) &&
            is_variable_character(text[dot + 1]) &&
            !(text[dot + 1] >= '0' && text[dot + 1] <= '9')) {
            return true;
        }
    }
    return false;
}

bool is_latin_letter(UChar32 c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xFF21 && c <= 0xFF3A) ||
           (c >= 0xFF41 && c <= 0xFF5A);
}

// The sentence marks that symbol removal keeps and that separate words.
bool is_separator_mark(UChar32 c) {
    switch (c) {
    case U'「':
    case U'」':
    case U'『':
    case U'』':
    case U'，':
    case U'。':
    case U'、':
    case U'〜':
    case U'？':
    case U',':
    case U'.':
    case U'-':
        return true;
    default:
        return false;
    }
}

// Calls visit(code point, its bytes) for each character of valid UTF-8 text, until a call
// returns true (when visit returns bool); returns whether one did.
template <typename Visit>
bool for_each_character(std::string_view text, Visit&& visit) {
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        const auto character =
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        if constexpr (std::is_same_v<decltype(visit(c, character)), bool>) {
            if (visit(c, character)) {
                return true;
            }
        } else {
            visit(c, character);
        }
    }
    return false;
}

// Builds text in which every run of blanks is one blank, with none at either end. Text is
// added a character or a whole run of characters at a time.
class CollapsedText {
public:
    explicit CollapsedText(std::size_t capacity = 0) { text_.reserve(capacity); }
    void add(std::string_view text) {
        if (pending_blank_ && !text_.empty()) {
            text_ += ' ';
        }
        pending_blank_ = false;
        text_ += text;
    }
    void add_blank() { pending_blank_ = true; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
    bool pending_blank_ = false;
};

// Whether the text holds more than `count` letters and digits; the count stops there.
bool has_more_letters_and_digits_than(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    return for_each_character(text, [&](UChar32 c, std::string_view) {
        seen += is_letter_or_digit(c) ? 1 : 0;
        return seen > count;
    });
}

// The length of the white-space character at `at`, or 0. Every character with Unicode's
// White_Space property beyond ASCII starts with one of four bytes, so only those are decoded;
// every other byte (including the continuation bytes of other characters) is no white space.
inline std::size_t white_space_at(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        return is_space(byte) ? 1 : 0;
    }
    if (byte == 0xE3) { // U+3000 to U+3FFF, whose only white space is U+3000
        return text.compare(at, 3, "\xE3\x80\x80") == 0 ? 3 : 0;
    }
    if (byte != 0xC2 && byte != 0xE1 && byte != 0xE2) {
        return 0;
    }
    auto next = static_cast<int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(text.data(), next, static_cast<int32_t>(text.size()), c);
    return c >= 0 && u_isUWhiteSpace(c) ? static_cast<std::size_t>(next) - at : 0;
}

// Runs of other characters are copied whole.
std::string collapse_white_space(std::string_view text) {
    CollapsedText out(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::size_t blank = white_space_at(text, at); blank > 0) {
            out.add_blank();
            at += blank;
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() && white_space_at(text, end) == 0) {
            ++end;
        }
        out.add(text.substr(at, end - at));
        at = end;
    }
    return out.take();
}

// The control-code pattern needs a backslash, or a digit together with a Latin letter.
bool may_hold_control_code(std::string_view text) {
    if (text.find('\\') != std::string_view::npos) {
        return true;
    }
    // Latin letters are looked for first, decoding only the characters that start with EF
    // (the full-width letters): most lines without one need no digit test.
    bool letter = false;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length && !letter;) {
        const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(at)]);
        if (byte != 0xEF) {
            letter = is_latin_letter(byte);
            ++at;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(text.data(), at, length, c);
        letter = is_latin_letter(c);
    }
    if (!letter) {
        return false;
    }
    return for_each_character(text, [](UChar32 c, std::string_view) { return is_digit(c); });
}

bool all_digits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        if (u_charType(c) != U_DECIMAL_DIGIT_NUMBER) {
            return false;
        }
    }
    return true;
}

// A bracket tag becomes its quoted attribute values between blanks.
std::string replace_bracket_tags(const std::string& text) {
    std::string out;
    std::size_t last = 0;
    for (const auto& tag : bracket_tag().find_all(text)) {
        out.append(text, last, tag.start() - last);
        out += ' ';
        bool first = true;
        for (const auto& attribute : quoted_attribute().find_all(tag.str())) {
            auto value = attribute.group(1);
            if (!value) {
                value = attribute.group(2);
            }
            if (!first) {
                out += ' ';
            }
            out += *value;
            first = false;
        }
        out += ' ';
        last = tag.end();
    }
    out.append(text, last);
    return out;
}

// A colon tag "<name:content>" becomes its content, unless the content is a number or an
// identifier, which tell nothing about the language.
std::string replace_colon_tags(const std::string& text) {
    std::string out;
    std::size_t last = 0;
    for (const auto& tag : colon_tag().find_all(text)) {
        out.append(text, last, tag.start() - last);
        const auto content = trim(*tag.group(1));
        if (!all_digits(content) && !is_identifier_like(content)) {
            out += content;
        }
        out += ' ';
        last = tag.end();
    }
    out.append(text, last);
    return out;
}

} // namespace

bool is_kana_or_ideograph(char32_t c) {
    return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||
           (c >= 0x4E00 && c <= 0x9FFF);
}

std::string clean_text(std::string_view input) {
    // Every line break ("\r\n", "\r" or "\n") becomes one blank.
    std::string text;
    text.reserve(input.size());
    for (std::size_t i = 0; i < input.size();) {
        // A byte loop: find_first_of searches its set once for every byte of the text.
        std::size_t line_break = i;
        while (line_break < input.size() && input[line_break] != '\r' &&
               input[line_break] != '\n') {
            ++line_break;
        }
        text.append(input, i, line_break - i);
        if (line_break == input.size()) {
            break;
        }
        text += ' ';
        i = line_break + (input.substr(line_break, 2) == "\r\n" ? 2 : 1);
    }
    // Each pattern needs a character that most lines lack; testing for it first skips the
    // matcher on ordinary prose.
    if (may_hold_dotted_name(text)) {
        text = variable_name().replace(text, "");
    }
    if (text.find('[') != std::string::npos) {
        text = replace_bracket_tags(text);
    }
    if (text.find('<') != std::string::npos) {
        text = replace_colon_tags(text);
    }
    text = std::string(trim(html_fragment_text(text)));
    if (text.find('\\') != std::string::npos) {
        text = escaped_line_breaks().replace(text, "");
    }
    if (may_hold_control_code(text)) {
        text = control_code().replace(text, " ");
    }
    return collapse_white_space(text);
}

std::string remove_symbols(std::string_view input) {
    // One pass for what reads as four: characters other than word characters, white space
    // and the kept marks are dropped, digits are dropped, each run of white space and
    // separator marks shrinks to its first character and a blank, and blanks collapse.
    CollapsedText out;
    bool in_run = false;
    for_each_character(input, [&](UChar32 c, std::string_view character) {
        const bool space = is_space(c);
        const bool separator = space || is_separator_mark(c);
        const bool kept = separator || c == '_' || c == '\'' || is_letter_or_digit(c);
        if (!kept || is_digit(c)) {
            return; // dropped characters do not end a run
        }
        if (!separator) {
            in_run = false;
            out.add(character);
            return;
        }
        if (!in_run) {
            in_run = true;
            if (!space) {
                out.add(character);
            }
            out.add_blank();
        }
    });
    std::string text = out.take();
    if (has_more_letters_and_digits_than(text, 5)) {
        return text;
    }
    std::string letters;
    for_each_character(text, [&](UChar32 c, std::string_view character) {
        if (is_letter_or_digit(c) || is_space(c)) {
            letters += character;
        }
    });
    return std::string(trim(letters));
}

bool is_symbols_only(std::string_view text) {
    const auto trimmed = trim(text);
    return !trimmed.empty() && !has_more_letters_and_digits_than(trimmed, 0);
}

bool is_identifier_like(std::string_view text) {
    // Only Latin letters, digits, "_", "$" and brackets can take part; most texts hold
    // another character and need no match.
    const bool other = for_each_character(text, [](UChar32 c, std::string_view) {
        return !(is_latin_letter(c) || is_digit(c) || c == '_' || c == '$' || c == '[' ||
                 c == ']' || c == '{' || c == '}');
    });
    return !other && identifier().search(text);
}

std::string strip_latin_letters(std::string_view text) {
    // Runs of kept characters are added whole.
    CollapsedText out(text.size());
    std::size_t run = std::string_view::npos;
    const auto add_run = [&](std::size_t end) {
        if (run != std::string_view::npos) {
            out.add(text.substr(run, end - run));
            run = std::string_view::npos;
        }
    };
    for_each_character(text, [&](UChar32 c, std::string_view character) {
        const auto at = static_cast<std::size_t>(character.data() - text.data());
        if (is_space(c) || is_latin_letter(c) || c == '\'' || c == '-') {
            add_run(at);
            out.add_blank();
        } else if (run == std::string_view::npos) {
            run = at;
        }
    });
    add_run(text.size());
    return out.take();
}

} // namespace lirane
