#include "ModuleFolders/FileReader/WildcardMatch.h"

#include <string>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace lirane {

namespace {

std::u32string code_points(std::string_view text, NameRules rules) {
    std::u32string out;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) {
            c = 0xFFFD;
        }
        if (rules == NameRules::FOLD_CASE_AND_SEPARATORS) {
            c = c == U'/' ? U'\\' : u_tolower(c);
        }
        out += static_cast<char32_t>(c);
    }
    return out;
}

// Matches a set starting at pattern[p] == '['. Returns the position after the closing "]"
// and whether c is in the set, or npos when the set has no closing bracket.
std::size_t match_set(const std::u32string& pattern, std::size_t p, char32_t c, bool& matched) {
    std::size_t i = p + 1;
    const bool negated = i < pattern.size() && pattern[i] == U'!';
    if (negated) {
        ++i;
    }
    const std::size_t first = i;
    bool in_set = false;
    // A "]" right after the opening (or after "!") belongs to the set.
    while (i < pattern.size() && (pattern[i] != U']' || i == first)) {
        if (i + 2 < pattern.size() && pattern[i + 1] == U'-' && pattern[i + 2] != U']') {
            in_set = in_set || (pattern[i] <= c && c <= pattern[i + 2]);
            i += 3;
        } else {
            in_set = in_set || pattern[i] == c;
            ++i;
        }
    }
    if (i >= pattern.size()) {
        return std::u32string::npos;
    }
    matched = in_set != negated;
    return i + 1;
}

} // namespace

bool wildcard_match(std::string_view pattern_text, std::string_view text_text, NameRules rules) {
    const std::u32string pattern = code_points(pattern_text, rules);
    const std::u32string text = code_points(text_text, rules);
    std::size_t p = 0;
    std::size_t t = 0;
    // Where to resume after the last "*": the pattern after it, and the text position it
    // would swallow one more character from.
    std::size_t star_p = std::u32string::npos;
    std::size_t star_t = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const char32_t token = pattern[p];
            if (token == U'*') {
                star_p = ++p;
                star_t = t;
                continue;
            }
            if (token == U'?') {
                ++p;
                ++t;
                continue;
            }
            if (token == U'[') {
                bool matched = false;
                const std::size_t after = match_set(pattern, p, text[t], matched);
                if (after == std::u32string::npos) {
                    if (text[t] == U'[') {
                        ++p;
                        ++t;
                        continue;
                    }
                } else if (matched) {
                    p = after;
                    ++t;
                    continue;
                }
            } else if (token == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (star_p == std::u32string::npos) {
            return false;
        }
        p = star_p;
        t = ++star_t;
    }
    while (p < pattern.size() && pattern[p] == U'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace lirane
