#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include "Base/Regex.h"
#include "Base/Utf8.h"

#include <fmt/format.h>

#include <cctype>

namespace lirane {

std::string strip_text(std::string_view text) {
    static const Regex outer_space(R"(^\s+|\s+$)");
    return outer_space.replace(text, "");
}

// Decoded step by step rather than by matching "." once per character: the checks of every
// answer split whole texts, and a regex match per character cost more than the rest of them.
std::vector<std::string_view> text_characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = utf8_step(text, at);
        if (!step.valid) {
            throw RegexError(fmt::format(
                "Cannot split the text into characters: it is not valid UTF-8 (byte offset {})",
                at));
        }
        characters.push_back(text.substr(at, step.length));
        at += step.length;
    }
    return characters;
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
    return digits.search(text);
}

} // namespace lirane
