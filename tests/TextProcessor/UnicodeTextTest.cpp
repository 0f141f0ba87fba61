#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include "Base/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace lirane;

TEST(UnicodeText, TextCharactersAreCodePointsAndBrokenUtf8IsAnError) {
    // A combining accent is a character of its own; a four-byte emoji is one.
    EXPECT_EQ(text_characters("a\u00e9e\u0301日😀\n"),
              (std::vector<std::string_view>{"a", "\u00e9", "e", "\u0301", "日", "😀", "\n"}));
    EXPECT_TRUE(text_characters("").empty());
    for (const std::string broken : {"a\xff", "\xe6\x97", "\xc0\xaf", "\xed\xa0\x80"}) {
        EXPECT_THROW(text_characters(broken), RegexError) << broken;
    }
}

TEST(UnicodeText, StripTextRemovesUnicodeSpaceAtBothEndsOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"  a b \t\r\n", "a b"},
        {"\u3000日本語\u3000", "日本語"},
        {"「日本語」", "「日本語」"},
        {"\u00a0x\u2028", "x"},
        {"\u1680\u205fx\u0085", "x"},
        {"x\u200b", "x\u200b"}, // a zero-width space is no white space
        {" \u3000 ", ""},
    };
    for (const auto& [text, stripped] : cases) {
        EXPECT_EQ(strip_text(text), stripped) << text;
    }
    EXPECT_THROW(strip_text("a\xff"), RegexError);
}

TEST(UnicodeText, StripTextAgreesWithTheSpacePatternOnEveryWideCandidate) {
    // Every character whose UTF-8 form starts like a wide space, at both ends of a text.
    const Regex outer_space(R"(^\s+|\s+$)");
    const auto utf8 = [](char32_t c) {
        std::string bytes;
        if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
        } else {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        bytes += static_cast<char>(0x80 | (c & 0x3F));
        return bytes;
    };
    std::vector<char32_t> candidates;
    for (char32_t c = 0x80; c < 0xC0; ++c) {
        candidates.push_back(c); // lead byte C2
    }
    for (char32_t c = 0x1000; c < 0x3100; ++c) {
        candidates.push_back(c); // lead bytes E1, E2 and the start of E3
    }
    for (const char32_t c : candidates) {
        const std::string text = utf8(c) + " x " + utf8(c) + utf8(c);
        ASSERT_EQ(strip_text(text), outer_space.replace(text, ""))
            << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(UnicodeText, DigitsAreUnicodeDecimalDigits) {
    for (const std::string digits : {"0", "2024", "\uff11\uff12", "\u0661\u0662"}) {
        EXPECT_TRUE(is_digits(digits)) << digits;
    }
    for (const std::string other : {"", "12a", " 1", "一", "\u2460"}) {
        EXPECT_FALSE(is_digits(other)) << other;
    }
}
