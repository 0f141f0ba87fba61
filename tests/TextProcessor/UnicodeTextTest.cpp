#include "ModuleFolders/TextProcessor/UnicodeText.h"

#include "Base/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
