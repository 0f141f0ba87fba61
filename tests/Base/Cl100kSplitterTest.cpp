#include "Base/Cl100kSplitter.h"

#include "Base/Regex.h"
#include "Base/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace lirane;

namespace {

// Pieces as views into the text, which the caller keeps alive.
std::vector<std::string_view> split_by_hand(std::string_view text) {
    std::vector<std::string_view> pieces;
    Cl100kSplitter::for_each_piece(text, [&](std::string_view piece) { pieces.push_back(piece); });
    return pieces;
}

std::vector<std::string_view> split_by_regex(std::string_view text) {
    static const Regex pattern(Cl100kSplitter::PATTERN);
    std::vector<std::string_view> pieces;
    pattern.for_each_span(text, [&](std::size_t begin, std::size_t end) {
        pieces.push_back(text.substr(begin, end - begin));
    });
    return pieces;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

TEST(Cl100kSplitter, CutsTrickyTextWhereThePatternDoes) {
    const std::vector<std::string> texts = {
        "",
        "I'm sure they'LL say it's John's 'quote' o'clock 'Re 'x ''s '",
        "'\u017Fo 'S 'T 'VE 'D 'M",
        "a  b",
        "a \n b",
        "  \n\n  x",
        "\t\tx",
        "\u3000x",
        "x   ",
        "x \t",
        " ",
        "\r\n\r\n",
        "\n \n",
        "a\u00A0b",
        "a\u2028b",
        "\x0b\x0cword",
        "\u0085x",
        " \u180Ex",
        "12345 67 1,234.5 \u0661\u0662\u0663\u0664 \u2167\u2168 \u00B2\u00B3\u00B9 2024年",
        " !!\n\n",
        "!!! ",
        " ?",
        "...\r\n",
        "\"Hello,\" she said.",
        "(x) [y] {z}",
        "\U0001F600abc \U0001F600 \U0001F600\n",
        "勇者よ、よくぞ来た！\n「今日はいい天気ですね。」",
        "\\C[2]警告\\C[0]：HPが少ない",
        "안녕하세요, 모험가님!",
        "e\u0301t\u00E9 na\u00EFve",
        "tab\tseparated\tvalues\n",
        "  leading and trailing  ",
        "x\n\n\n  \ty",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(split_by_hand(text), split_by_regex(text)) << "text: \"" << text << "\"";
    }
}

// Each character in the places where its class decides the cut: after a letter, before a
// letter, after a contraction's apostrophe, after a digit, after a space and before a line
// break. Unicode's classes come from ICU here and from PCRE2's own tables in the pattern;
// characters that PCRE2's older tables do not assign yet are left out (ICU, like the reference
// tokenizer, knows them), and so are planes 4 to 13, which no Unicode version assigns yet.
TEST(Cl100kSplitter, ClassifiesEveryCharacterAsThePatternDoes) {
    constexpr char32_t BLOCK = 0x800;
    const Regex unassigned("\\p{Cn}");
    for (char32_t first = 0; first <= 0x10FFFF; first += BLOCK) {
        if (first >= 0x40000 && first < 0xE0000) {
            continue;
        }
        std::string block;
        for (char32_t c = std::max<char32_t>(first, 1); c < first + BLOCK; ++c) {
            if (c < 0xD800 || c > 0xDFFF) {
                append_utf8(block, c);
            }
        }
        const std::string assigned = unassigned.replace(block, "");
        std::string text;
        for (std::size_t at = 0; at < assigned.size();) {
            const std::string_view ch =
                std::string_view(assigned).substr(at, utf8_step(assigned, at).length);
            at += ch.size();
            for (const std::string_view part :
                 {std::string_view("a"), ch, std::string_view("b '"), ch, std::string_view("x 1"),
                  ch, std::string_view("  "), ch, std::string_view("\n"), ch, ch,
                  std::string_view("!")}) {
                text += part;
            }
        }
        const auto by_hand = split_by_hand(text);
        const auto by_regex = split_by_regex(text);
        if (by_hand != by_regex) {
            std::size_t i = 0;
            while (i < by_hand.size() && i < by_regex.size() && by_hand[i] == by_regex[i]) {
                ++i;
            }
            FAIL() << "block U+" << std::hex << static_cast<unsigned>(first) << ", piece "
                   << std::dec << i << ": \"" << (i < by_hand.size() ? by_hand[i] : "")
                   << "\" by hand, \"" << (i < by_regex.size() ? by_regex[i] : "")
                   << "\" by the pattern";
        }
    }
}
