/*
 * Cuts a text into line cores for the model and later puts the held-back parts around the
 * translated lines. strip_and_record_affixes turns line breaks into "\n" while noting how they
 * were written, splits the result, keeps blank lines whole in the record and sends on just the
 * cores of the others. For Japanese sources the split is made by character class, otherwise by
 * white space; keep_brackets_and_digits then corrects it. restore_affix_whitespace walks the same
 * record in order, so the record's line order and the order of the sent cores must stay in step.
 */
#include "ModuleFolders/TextProcessor/LineAffixes.h"

#include "Base/Base.h"
#include "Base/Regex.h"
#include "Base/StringUtil.h"
#include "Base/Utf8.h"
#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace lirane {

namespace {

// Hiragana, katakana, half-width katakana, CJK ideographs and extension A, CJK punctuation,
// full-width forms.
constexpr const char* JAPANESE_CHAR_SET_CONTENT =
    R"(\x{3040}-\x{309F}\x{30A0}-\x{30FF}\x{30FB}-\x{30FE}\x{FF65}-\x{FF9F}\x{4E00}-\x{9FFF})"
    R"(\x{3400}-\x{4DBF}\x{3001}-\x{303F}\x{ff01}-\x{ff5e})";

// The characters of JAPANESE_CHAR_SET_CONTENT, whose ranges join into these (all of them
// three bytes long in UTF-8).
bool is_japanese_character(char32_t c) {
    // U+3000, the ideographic space, lies just below the first range, so at the edge of a line it
    // is held back like other white space. A change here must be made in JAPANESE_CHAR_SET_CONTENT
    // too, since invalid UTF-8 takes the matcher's path instead.
    return (c >= 0x3001 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF5E) ||
           (c >= 0xFF65 && c <= 0xFF9F);
}

const Regex& whitespace_affixes() {
    // The lazy middle group leaves trailing white space to the third group: "  a b  " gives "  ",
    // "a b" and "  ". As a function static, the expression is compiled once, on first use.
    static const Regex RE_WHITESPACE_AFFIX_STR(R"(^(\s*)(.*?)(\s*)$)", Regex::MULTILINE);
    return RE_WHITESPACE_AFFIX_STR;
}

const Regex& japanese_affixes() {
    static const Regex pattern(fmt::format("(^[^{0}]*)(.*?)([^{0}]*$)", JAPANESE_CHAR_SET_CONTENT),
                               Regex::MULTILINE);
    return pattern;
}

bool starts_with_br(std::string_view text, std::size_t at) {
    // Needs two bytes after the "<", so a "<b" that ends the text is no match. The casts keep
    // std::tolower defined for bytes above 127, which may be negative as plain char.
    return text.compare(at, 1, "<") == 0 && at + 2 < text.size() &&
           std::tolower(static_cast<unsigned char>(text[at + 1])) == 'b' &&
           std::tolower(static_cast<unsigned char>(text[at + 2])) == 'r';
}

// Every kind of line break becomes "\n"; the breaks as written are returned in order.
std::string unify_line_breaks(const std::string& text, std::vector<std::string>& line_endings) {
    std::string unified;
    auto record = [&](std::string ending) {
        line_endings.push_back(std::move(ending));
        unified += '\n';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (starts_with_br(text, i)) {
            // A tag runs to its next ">", attributes and slash included. Without a ">" the "<"
            // falls through to the last branch and stays in the text as an ordinary character.
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                record(text.substr(i, close - i + 1));
                i = close;
                continue;
            }
        }
        // Tested before the single characters, so that "a\r\nb" yields one break with one record,
        // "\r\n", and not two lines more than the text has.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record("\r\n");
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            record(std::string(1, text[i]));
        } else {
            unified += text[i];
        }
    }
    return unified;
}

// Lets the caller skip the byte-by-byte copy for single-line texts. A "<br" without a closing ">"
// also answers true, which costs just that copy, as unify_line_breaks then records nothing for it.
bool has_line_break(std::string_view text) {
    // Two searches rather than find_first_of, which searches its set once for every byte.
    if (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos) {
        return true;
    }
    for (auto at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (starts_with_br(text, at)) {
            return true;
        }
    }
    return false;
}

// On success `found` views a string literal from the call, not `text`, so it stays valid when the
// caller then shortens that string. On failure it is left untouched.
bool starts_with_any(const std::string& text, const std::array<const char*, 4>& marks,
                     std::string_view* found) {
    for (const char* mark : marks) {
        if (std::string_view(text).starts_with(mark)) {
            *found = mark;
            return true;
        }
    }
    return false;
}

bool ends_with_any(const std::string& text, const std::array<const char*, 4>& marks,
                   std::string_view* found) {
    for (const char* mark : marks) {
        if (std::string_view(text).ends_with(mark)) {
            *found = mark;
            return true;
        }
    }
    return false;
}

struct SplitLine {
    std::string prefix;
    std::string core;
    std::string suffix;
};

SplitLine split_by(const Regex& affixes, const std::string& line) {
    // The match and its groups are used without a test, so an expression passed here has to match
    // the line and fill three groups.
    const auto match = affixes.find(line);
    return {std::string(*match->group(1)), std::string(*match->group(2)),
            std::string(*match->group(3))};
}

// What japanese_affixes() matches, found without the matcher, whose lazy middle group tries
// every end of the core in turn: the leading and the trailing run of non-Japanese characters.
// Text that is not valid UTF-8 goes to the matcher, which reports it.
SplitLine split_japanese_affixes(const std::string& line) {
    // npos means that no Japanese character has been met; being the largest value, it also lets
    // std::min keep the first position found. In "abc日本x語!" the start becomes 3 and the end 13, so
    // the core is "日本x語" and the inner "x" stays with it.
    std::size_t core_start = std::string::npos;
    std::size_t core_end = 0;
    for (std::size_t at = 0; at < line.size();) {
        const Utf8Step step = utf8_step(line, at);
        if (!step.valid) {
            return split_by(japanese_affixes(), line);
        }
        if (step.length == 3 && is_japanese_character(utf8_code_point(line, at, step))) {
            core_start = std::min(core_start, at);
            core_end = at + step.length;
        }
        at += step.length;
    }
    if (core_start == std::string::npos) { // no Japanese: the whole line is the prefix
        return {line, "", ""};
    }
    return {line.substr(0, core_start), line.substr(core_start, core_end - core_start),
            line.substr(core_end)};
}

// Brackets and digits at the edge of the core belong to the text, not to the affixes.
void keep_brackets_and_digits(SplitLine& part, const std::string& line) {
    std::string_view mark;
    // At most one bracket moves on each side: "[日本]" splits into "[", "日本", "]" and ends up wholly
    // in the core. After the white-space split the affixes hold no brackets or digits, so these
    // moves matter for Japanese sources.
    if (ends_with_any(part.prefix, {"[", "{", "（", "("}, &mark)) {
        part.prefix.resize(part.prefix.size() - mark.size());
        part.core.insert(0, mark);
    }
    if (starts_with_any(part.suffix, {"]", "}", "）", ")"}, &mark)) {
        part.suffix.erase(0, mark.size());
        part.core += mark;
    }
    // Comes after the bracket step, which can uncover digits: for "日本]12" the suffix "]12" first
    // becomes "12", and the core grows to "日本]12".
    if (is_digits(part.suffix)) {
        part.core += part.suffix;
        part.suffix.clear();
    }
    // A Japanese source line such as "Hello" has no core of its own; it is sent whole instead of
    // as an empty line.
    if (is_blank(part.core)) {
        part = SplitLine{"", line, ""};
    }
    static const Regex leading_space(R"(^\s*)");
    static const Regex trailing_space(R"(\s*$)");
    // The number goes to the core, the white space before it stays held back: with prefix " 12 "
    // and core "日本", `kept` is 1, the core becomes "12 日本" and the prefix " ".
    if (is_digits(strip_text(part.prefix))) {
        const std::size_t kept = leading_space.find(part.prefix)->end();
        part.core = part.prefix.substr(kept) + part.core;
        part.prefix.resize(kept);
    }
    // The mirror case: a suffix " 5 " gives `kept` 2, so " 5" joins the core and the last space
    // stays in the suffix.
    if (is_digits(strip_text(part.suffix))) {
        const std::size_t kept = trailing_space.find(part.suffix)->start();
        part.core += part.suffix.substr(0, kept);
        part.suffix.erase(0, kept);
    }
}

} // namespace

// For "a\r\n\r\n b" the text sent is "a\nb"; the record holds two "\r\n" endings and three lines,
// the second one blank and the third with prefix " ".
StrippedLines strip_and_record_affixes(const std::string& text, std::string_view source_lang) {
    StrippedLines result;
    LineAffixRecord& record = result.record;
    const std::string unified =
        has_line_break(text) ? unify_line_breaks(text, record.line_endings) : text;
    const bool japanese = source_lang == "ja" || source_lang == "japanese";
    std::size_t sent = 0;
    for (const std::string& line : split_lines(unified)) {
        if (is_blank(line)) {
            record.lines.push_back({"", "", true, line});
            continue;
        }
        SplitLine part =
            japanese ? split_japanese_affixes(line) : split_by(whitespace_affixes(), line);
        keep_brackets_and_digits(part, line);
        record.lines.push_back({std::move(part.prefix), std::move(part.suffix), false, ""});
        // Counting the sent lines, not testing the text for emptiness, keeps one "\n" between
        // neighbouring cores whatever they contain.
        if (sent++ > 0) {
            result.text += '\n';
        }
        result.text += part.core;
    }
    return result;
}

LineAffixRecord single_line_record() {
    return {{}, {HeldLine{"", "", false, ""}}};
}

std::string restore_affix_whitespace(const std::string& translation,
                                     const LineAffixRecord& record) {
    const std::vector<std::string> translated = split_lines(translation);
    // Blank lines were not sent, so they are left out of the number of lines the answer should
    // have.
    const auto expected = static_cast<std::size_t>(
        std::count_if(record.lines.begin(), record.lines.end(),
                      [](const HeldLine& line) { return !line.is_empty; }));
    if (translated.size() != expected) {
        Base::print(fmt::format("[Warning]: 翻译前后行数不匹配! 期望{}行，实际{}行", expected,
                                translated.size()));
    }
    std::vector<std::string> lines;
    std::size_t next = 0;
    for (const HeldLine& held : record.lines) {
        // A blank line takes no translated line; `next` stays where it is for the following
        // non-blank one.
        if (held.is_empty) {
            lines.push_back(held.original_whitespace);
        } else if (next < translated.size()) {
            lines.push_back(held.prefix + translated[next++] + held.suffix);
        } else {
            // The prefix and suffix of a dropped line are left out with it, but its break is still
            // written, so later breaks keep their places.
            lines.emplace_back();
        }
    }
    std::string restored;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // The break before line i is the one recorded at i - 1; where the record has none,
            // "\n" stands in.
            const std::size_t feed = i - 1;
            restored += feed < record.line_endings.size() && lines.size() >= 2
                            ? record.line_endings[feed]
                            : std::string("\n");
        }
        restored += lines[i];
    }
    return restored;
}

} // namespace lirane
