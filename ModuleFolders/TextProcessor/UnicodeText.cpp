#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include "Base/ByteScan.h"
#include "Base/Regex.h"
#include "Base/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace lirane {

namespace {

// Whether the character at `at` can be white space as `\s` reads it: tab to carriage return,
// space, or U+0085, U+00A0, U+1680, U+180E, U+2000 to U+205F spaces and U+3000, whose UTF-8
// forms start with one of four bytes.
bool may_be_space(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return lead == ' ' || (lead >= '\t' && lead <= '\r');
    }
    if (lead == 0xE3) {
        return text.substr(at, 3) == "\xE3\x80\x80";
    }
    return lead == 0xC2 || lead == 0xE1 || lead == 0xE2;
}

// Whether the character of `length` bytes at `at` is white space as `\s` reads it. The byte
// test is exact for ASCII; the matcher only decides the few wider candidates.
bool is_space_character(std::string_view text, std::size_t at, std::size_t length) {
    if (!may_be_space(text, at)) {
        return false;
    }
    if (static_cast<unsigned char>(text[at]) < 0x80) {
        return true;
    }
    static const Regex space(R"(\s)");
    return space.search(text.substr(at, length));
}

// The well-formed character at `at`; text that is not UTF-8 cannot be split into characters.
Utf8Step character_step(std::string_view text, std::size_t at) {
    const Utf8Step step = utf8_step(text, at);
    if (!step.valid) {
        throw RegexError(fmt::format(
            "Cannot split the text into characters: it is not valid UTF-8 (byte offset {})", at));
    }
    return step;
}

} // namespace

std::string strip_text(std::string_view text) {
    return std::string(stripped_view(text));
}

std::string_view stripped_view(std::string_view text) {
    if (first_invalid_utf8(text) != std::string_view::npos) {
        static const Regex outer_space(R"(^\s+|\s+$)");
        outer_space.replace(text, ""); // which reports the bad bytes
    }
    // The answer checks strip every line: the ends are looked at character by character
    // instead of trying the pattern at every place of the text.
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t length = utf8_step(text, begin).length;
        if (!is_space_character(text, begin, length)) {
            break;
        }
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t lead = previous_character(text, end);
        if (!is_space_character(text, lead, end - lead)) {
            break;
        }
        end = lead;
    }
    return text.substr(begin, end - begin);
}

// Decoded step by step rather than by matching "." once per character: the checks of every
// answer split whole texts, and a regex match per character cost more than the rest of them.
std::vector<std::string_view> text_characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = character_step(text, at);
        characters.push_back(text.substr(at, step.length));
        at += step.length;
    }
    return characters;
}

std::vector<CharacterKey> distinct_character_keys(std::string_view text) {
    std::vector<CharacterKey> keys;
    keys.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = character_step(text, at);
        CharacterKey key = 0;
        for (std::size_t end = at + step.length; at < end; ++at) {
            key = (key << 8) | static_cast<unsigned char>(text[at]);
        }
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::size_t symmetric_difference_size(const std::vector<CharacterKey>& a,
                                      const std::vector<CharacterKey>& b) {
    std::size_t common = 0;
    for (auto left = a.begin(), right = b.begin(); left != a.end() && right != b.end();) {
        if (*left < *right) {
            ++left;
        } else if (*right < *left) {
            ++right;
        } else {
            ++common;
            ++left;
            ++right;
        }
    }
    return a.size() + b.size() - 2 * common;
}

std::size_t character_count(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char b) { return !is_utf8_continuation(b); }));
}

std::size_t previous_character(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && is_utf8_continuation(text[start])) {
        --start;
    }
    return start;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', from)) {
        lines.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines.emplace_back(text.substr(from));
    return lines;
}

// Every ASCII punctuation mark and the blank escaped: in Perl syntax an escaped
// non-alphanumeric character always stands for itself.
std::string escape_pattern(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (std::ispunct(static_cast<unsigned char>(c)) || c == ' ') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

bool is_digits(std::string_view text) {
    static const Regex digits(R"(\A\d+\z)");
    // Among ASCII characters only 0 to 9 are digits, so ASCII text needs no regex.
    if (is_ascii(text)) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return digits.search(text);
}

} // namespace lirane
