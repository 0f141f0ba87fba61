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
    return (c >= 0x3001 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF5E) ||
           (c >= 0xFF65 && c <= 0xFF9F);
}

const Regex& whitespace_affixes() {
    static const Regex RE_WHITESPACE_AFFIX_STR(R"(^(\s*)(.*?)(\s*)$)", Regex::MULTILINE);
    return RE_WHITESPACE_AFFIX_STR;
}

const Regex& japanese_affixes() {
    static const Regex pattern(fmt::format("(^[^{0}]*)(.*?)([^{0}]*$)", JAPANESE_CHAR_SET_CONTENT),
                               Regex::MULTILINE);
    return pattern;
}

bool starts_with_br(std::string_view text, std::size_t at) {
    return text.compare(at, 1, "<") == 0 && at + 2 < text.size() &&
           std::tolower(static_cast<unsigned char>(text[at + 1])) == 'b' &&
           std::tolower(static_cast<unsigned char>(text[at + 2])) == 'r';
}

// Every kind of line break becomes "\n"; the breaks as written are returned in order.
std::string unify_line_breaks(const std::string& text, Json& line_endings) {
    std::string unified;
    std::size_t line = 0;
    auto record = [&](std::string ending) {
        line_endings.push_back(Json::array({line++, std::move(ending)}));
        unified += '\n';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (starts_with_br(text, i)) {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                record(text.substr(i, close - i + 1));
                i = close;
                continue;
            }
        }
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

// Records are built member by member: brace-initialised JSON copies every member twice, and
// every line of every chunk gets one.
Json line_info(std::string prefix, std::string suffix, bool is_empty) {
    Json info = Json::object();
    info["prefix"] = std::move(prefix);
    info["suffix"] = std::move(suffix);
    info["is_empty"] = is_empty;
    return info;
}

bool starts_with_any(const std::string& text, const std::array<const char*, 4>& marks,
                     std::string* found) {
    for (const char* mark : marks) {
        if (std::string_view(text).starts_with(mark)) {
            *found = mark;
            return true;
        }
    }
    return false;
}

bool ends_with_any(const std::string& text, const std::array<const char*, 4>& marks,
                   std::string* found) {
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
    const auto match = affixes.find(line);
    return {std::string(*match->group(1)), std::string(*match->group(2)),
            std::string(*match->group(3))};
}

// What japanese_affixes() matches, found without the matcher, whose lazy middle group tries
// every end of the core in turn: the leading and the trailing run of non-Japanese characters.
// Text that is not valid UTF-8 goes to the matcher, which reports it.
SplitLine split_japanese_affixes(const std::string& line) {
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
    std::string mark;
    if (ends_with_any(part.prefix, {"[", "{", "（", "("}, &mark)) {
        part.prefix.resize(part.prefix.size() - mark.size());
        part.core = mark + part.core;
    }
    if (starts_with_any(part.suffix, {"]", "}", "）", ")"}, &mark)) {
        part.suffix.erase(0, mark.size());
        part.core += mark;
    }
    if (is_digits(part.suffix)) {
        part.core += part.suffix;
        part.suffix.clear();
    }
    if (is_blank(part.core)) {
        part = SplitLine{"", line, ""};
    }
    static const Regex leading_space(R"(^\s*)");
    static const Regex trailing_space(R"(\s*$)");
    if (is_digits(strip_text(part.prefix))) {
        const std::size_t kept = leading_space.find(part.prefix)->end();
        part.core = part.prefix.substr(kept) + part.core;
        part.prefix.resize(kept);
    }
    if (is_digits(strip_text(part.suffix))) {
        const std::size_t kept = trailing_space.find(part.suffix)->start();
        part.core += part.suffix.substr(0, kept);
        part.suffix.erase(0, kept);
    }
}

} // namespace

StrippedLines strip_and_record_affixes(const std::string& text, std::string_view source_lang) {
    Json line_endings = Json::array();
    const std::string unified = has_line_break(text) ? unify_line_breaks(text, line_endings) : text;
    const bool japanese = source_lang == "ja" || source_lang == "japanese";
    StrippedLines result;
    Json lines_info = Json::array();
    std::size_t sent = 0;
    for (const std::string& line : split_lines(unified)) {
        if (is_blank(line)) {
            Json info = line_info("", "", true);
            info["original_whitespace"] = line;
            lines_info.push_back(std::move(info));
            continue;
        }
        SplitLine part =
            japanese ? split_japanese_affixes(line) : split_by(whitespace_affixes(), line);
        keep_brackets_and_digits(part, line);
        lines_info.push_back(line_info(std::move(part.prefix), std::move(part.suffix), false));
        if (sent++ > 0) {
            result.text += '\n';
        }
        result.text += part.core;
    }
    result.record = Json::object();
    result.record["type"] = "multiline";
    result.record["line_endings"] = std::move(line_endings);
    result.record["lines_info"] = std::move(lines_info);
    return result;
}

Json single_line_record() {
    return {{"type", "single"},
            {"line_ending", "\n"},
            {"lines_info", Json::array({{{"prefix", ""}, {"suffix", ""}, {"is_empty", false}}})}};
}

std::string restore_affix_whitespace(const std::string& translation, const Json& record) {
    const std::vector<std::string> translated = split_lines(translation);
    const Json& lines_info = record.at("lines_info");
    std::size_t expected = 0;
    for (const Json& info : lines_info) {
        expected += info.value("is_empty", false) ? 0 : 1;
    }
    if (translated.size() != expected) {
        Base::print(fmt::format("[Warning]: 翻译前后行数不匹配! 期望{}行，实际{}行", expected,
                                translated.size()));
    }
    std::vector<std::string> lines;
    std::size_t next = 0;
    for (const Json& info : lines_info) {
        if (info.value("is_empty", false)) {
            lines.push_back(info.value("original_whitespace", ""));
        } else if (next < translated.size()) {
            lines.push_back(info.value("prefix", "") + translated[next++] +
                            info.value("suffix", ""));
        } else {
            lines.emplace_back();
        }
    }
    static const Json no_endings = Json::array();
    const auto endings_at = record.find("line_endings");
    const Json& endings = endings_at != record.end() ? *endings_at : no_endings;
    std::string restored;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            const std::size_t feed = i - 1;
            restored += feed < endings.size() && lines.size() >= 2
                            ? endings[feed].at(1).get<std::string>()
                            : std::string("\n");
        }
        restored += lines[i];
    }
    return restored;
}

} // namespace lirane
