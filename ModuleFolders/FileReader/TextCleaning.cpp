#include "ModuleFolders/FileReader/TextCleaning.h"

#include "Base/Regex.h"
#include "ModuleFolders/FileReader/HtmlText.h"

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

const Regex& white_space() {
    static const Regex re(R"re(\s+)re");
    return re;
}

const Regex& identifier() {
    static const Regex re(R"re(^(?:(?=.*[_$])(?=.*[)re" LATIN R"re(\d])[)re" LATIN
                          R"re(\d_$]+|\[[)re" LATIN R"re(\d_$]+]|\{[)re" LATIN
                          R"re(\d_$]+}|(?=.*[)re" LATIN R"re(])(?=.*\d)[)re" LATIN
                          R"re(\d]*|dummy)$)re");
    return re;
}

const Regex& latin_run() {
    static const Regex re("[" LATIN "'-]+");
    return re;
}

const Regex& not_kept_symbol() {
    static const Regex re(R"re([^\w\s「」『』，。、〜？,.'-])re");
    return re;
}

const Regex& digits() {
    static const Regex re(R"re(\d+)re");
    return re;
}

const Regex& separator_run() {
    static const Regex re(R"re(([\s「」『』，。、〜？,.-])[\s「」『』，。、〜？,.-]*)re");
    return re;
}

const Regex& not_letter_digit_or_space() {
    static const Regex re(R"re([^\p{L}\p{N}\s])re");
    return re;
}

#undef LATIN

bool is_space(UChar32 c) {
    // Python's notion of white space: Unicode White_Space plus the file, group, record and
    // unit separators.
    return u_isUWhiteSpace(c) || (c >= 0x1C && c <= 0x1F);
}

bool is_letter_or_digit(UChar32 c) {
    const auto mask = U_GET_GC_MASK(c);
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

std::size_t count_letters_and_digits(std::string_view text) {
    std::size_t count = 0;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        count += is_letter_or_digit(c) ? 1 : 0;
    }
    return count;
}

std::string collapse_white_space(std::string_view text) {
    return std::string(trim(white_space().replace(text, " ")));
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

std::string_view trim(std::string_view text) {
    auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(text.data(), next, length, c);
        if (!is_space(c)) {
            break;
        }
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(text.data(), 0, previous, c);
        if (!is_space(c)) {
            break;
        }
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string clean_text(std::string_view input) {
    std::string text;
    text.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\r') {
            text += ' ';
            if (i + 1 < input.size() && input[i + 1] == '\n') {
                ++i;
            }
        } else {
            text += input[i] == '\n' ? ' ' : input[i];
        }
    }
    // Each pattern needs a character that most lines lack; testing for it first skips the
    // matcher on ordinary prose.
    if (text.find('.') != std::string::npos) {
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
    text = control_code().replace(text, " ");
    return collapse_white_space(text);
}

std::string remove_symbols(std::string_view input) {
    std::string text = not_kept_symbol().replace(input, "");
    text = digits().replace(text, "");
    text = separator_run().replace(text, "\\1 ");
    text = collapse_white_space(text);
    if (count_letters_and_digits(text) <= 5) {
        return std::string(trim(not_letter_digit_or_space().replace(text, "")));
    }
    return text;
}

bool is_symbols_only(std::string_view text) {
    const auto trimmed = trim(text);
    return !trimmed.empty() && count_letters_and_digits(trimmed) == 0;
}

bool is_identifier_like(std::string_view text) {
    return identifier().search(text);
}

std::string strip_latin_letters(std::string_view text) {
    return collapse_white_space(latin_run().replace(text, " "));
}

} // namespace lirane
