/*
 * Produces the predictable answers of a mock translation model. mock_fault finds a fault word in a
 * model name or key, and mock_answer takes the numbered lines of the request, runs each through
 * pseudo_translate and wraps them in a textarea, changed as the fault demands. Only Empty,
 * DropLine and NoTextarea alter the answer here; with other faults it stays normal.
 */
#include "MockAnswer.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

namespace lirane::test {

namespace {

// Words are matched as substrings in this order and the first hit wins, so a word contained in
// another would have to come after it.
constexpr std::pair<const char*, MockFault> FAULT_WORDS[] = {
    {"fault-429", MockFault::TooManyRequests},
    {"fault-500", MockFault::ServerError},
    {"fault-slow", MockFault::Slow},
    {"fault-drop-line", MockFault::DropLine},
    {"fault-no-textarea", MockFault::NoTextarea},
    {"fault-empty", MockFault::Empty},
    {"fault-malformed", MockFault::Malformed},
    {"fault-reset", MockFault::Reset},
    {"fault-blocked", MockFault::Blocked},
    {"think-tags", MockFault::ThinkTags},
    {"reasoning-field", MockFault::ReasoningField},
    {"no-usage", MockFault::NoUsage},
};

// Length of a numbering such as "12." or "3.1." at the start of the line; 0 when none.
std::size_t number_prefix(const std::string& line) {
    // The prefix grows only when a dot follows the digits: "3.1." gives 4, "3.1 x" gives 2 and "12
    // x" gives 0.
    std::size_t at = 0;
    std::size_t prefix = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
            ++at;
        }
        if (at >= line.size() || line[at] != '.') {
            break;
        }
        prefix = ++at;
    }
    return prefix;
}

} // namespace

MockFault mock_fault(const std::string& model_or_key) {
    for (const auto& [word, fault] : FAULT_WORDS) {
        if (model_or_key.find(word) != std::string::npos) {
            return fault;
        }
    }
    return MockFault::None;
}

// Reads the number after the word: "fault-drop-line-above-20" gives 20. Such a name also contains
// "fault-drop-line", so mock_fault selects DropLine for it. Without the word or without digits the
// result is 0.
std::size_t drop_line_threshold(const std::string& model_or_key) {
    static const std::string word = "fault-drop-line-above-";
    const auto at = model_or_key.find(word);
    return at == std::string::npos
               ? 0
               : std::strtoul(model_or_key.c_str() + at + word.size(), nullptr, 10);
}

std::string pseudo_translate(const std::string& text) {
    std::string out = "[tr]";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (std::isalpha(byte)) {
            const char base = std::islower(byte) ? 'a' : 'A';
            // Rotates by 13 within the alphabet and keeps the case: 'n' is 13, plus 13 is 26,
            // which wraps to 'a'.
            out += static_cast<char>(base + (byte - base + 13) % 26);
            ++i;
            continue;
        }
        // The first byte of a UTF-8 character tells its length; a stray continuation byte counts
        // as 1 and is copied.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length == 3 && i + 3 <= text.size()) {
            const char32_t c =
                ((byte & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            // Kana, Chinese characters and Hangul syllables become one Latin letter each: 勇 is
            // U+52C7, 21191, and 21191 % 26 is 1, so 'b'. Punctuation outside these ranges is
            // copied.
            const bool letter = (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
                                (c >= 0xAC00 && c <= 0xD7AF);
            if (letter) {
                out += static_cast<char>('a' + c % 26);
                i += 3;
                continue;
            }
        }
        out.append(text, i, std::min(length, text.size() - i));
        i += length;
    }
    return out;
}

std::string mock_answer(const std::string& user_text, MockFault fault, std::size_t drop_above) {
    if (fault == MockFault::Empty) {
        return "";
    }
    std::string source = user_text;
    // The last opening tag counts, so earlier mentions in the prompt are passed over. Without a
    // closing tag the rest of the text is taken, and without an opening one the whole text.
    const auto open = user_text.rfind("<textarea>");
    if (open != std::string::npos) {
        const auto start = open + std::string("<textarea>").size();
        const auto close = user_text.find("</textarea>", start);
        source = user_text.substr(start, close == std::string::npos ? close : close - start);
    }
    std::vector<std::string> lines;
    std::istringstream stream(source);
    for (std::string line; std::getline(stream, line);) {
        // Lines without a number are left out; "1.Hello" becomes "1.[tr]Uryyb".
        if (const auto prefix = number_prefix(line); prefix > 0) {
            lines.push_back(line.substr(0, prefix) + pseudo_translate(line.substr(prefix)));
        }
    }
    // With a threshold of 20, an answer of 20 lines stays whole and one of 21 loses its last; the
    // default 0 shortens any answer that has lines.
    if (fault == MockFault::DropLine && lines.size() > drop_above && !lines.empty()) {
        lines.pop_back();
    }
    std::string body;
    for (const auto& line : lines) {
        body += line + "\n";
    }
    return fault == MockFault::NoTextarea ? body : "<textarea>\n" + body + "</textarea>";
}

// Counts a token per four bytes plus one, so empty text gives 1 and eight bytes give 3.
long long mock_tokens(const std::string& text) {
    return static_cast<long long>(text.size() / 4 + 1);
}

} // namespace lirane::test
