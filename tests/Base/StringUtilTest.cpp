#include "Base/StringUtil.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(StringUtil, TrimRemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"ASCII blanks", " \t\r\n a b \v\f", "a b"},
        {"ideographic space indentation", "\u3000\u3000本文\u3000", "本文"},
        {"no-break and thin spaces", "\u00a0x\u2009", "x"},
        {"separators Python strips", "\x1c\x1dx\x1e\x1f", "x"},
        {"inner spaces kept", "a\u3000b", "a\u3000b"},
        {"content ending in a multi-byte letter", "  日本語", "日本語"},
        {"content led by the ideographic space's first byte", "\u3000「今日」。\u3000",
         "「今日」。"},
        {"a stray byte is content, not a space", "\xa0x\xa0", "\xa0x\xa0"},
        {"a cut-short sequence at the end is content", "x\xe3\x80", "x\xe3\x80"},
        {"zero-width space is no white space", "\u200bx", "\u200bx"},
        {"only spaces", " \u3000 ", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.text), c.trimmed) << c.name;
        EXPECT_EQ(is_blank(c.text), c.trimmed.empty()) << c.name;
    }
}
