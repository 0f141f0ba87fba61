/*
 * Pins down the text helpers that prepare game and HTML text for further use: removing markup,
 * symbols or Latin letters, and telling symbols and identifiers from real words. Tables of input
 * and expected output cover the string functions. Two exhaustive loops then compare the project's
 * own character handling with the Unicode data in ICU, so a shortcut for kana, ideographs or white
 * space cannot drift away from it.
 */
#include "ModuleFolders/FileReader/TextCleaning.h"
#include "ModuleFolders/FileReader/HtmlText.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

using namespace lirane;

namespace {

struct Case {
    const char* input;
    const char* expected;
};

TEST(TextCleaning, CleanTextRemovesEngineMarkupAndKeepsWords) {
    // Removed markup leaves a blank, and blanks are then collapsed and trimmed: "\V[1]本\N[2]です"
    // becomes "本 です". An escaped quote does not end an attribute value, and its backslash stays.
    // Letters followed by digits go when they stand alone, as "abc123" does, but "abc123def" is
    // kept.
    const Case cases[] = {
        {"first\r\nsecond\rthird\nfourth", "first second third fourth"},
        {"HP is $gameVariables.value now", "HP is $ now"},
        {"[color name=\"Alice\" size=3]こんにちは[/color]", "Alice こんにちは[/color]"},
        {"[tip text='it\\'s' x=1] ok", "it\\'s ok"},
        {"\\V[1]本\\N[2]です", "本 です"},
        {"call Game.start now", "call now"},
        {"<name:アリス>です", "アリス です"},
        {"<index:42>text", "text"},
        {"<var:hp_max>text", "text"},
        {"<b>bold</b> &amp; more", "bold & more"},
        {"\\n\\nhello\\n", "hello"},
        {"\\C[2]警告\\C[0]：HPが少ない", "警告 ：HPが少ない"},
        {"if(v[12] > 3) 勇者 abc123", "勇者"},
        {"abc123def stays", "abc123def stays"},
        {"  many   spaces\t here  ", "many spaces here"},
        // Unicode white space of every leading byte collapses too; look-alikes do not.
        {"\u3000「はい」\u3000\u00A0いいえ\u2003\u0085", "「はい」 いいえ"},
        {"a\u1680b\u205Fc\u202Fd", "a b c d"},
        {"「あ」\u3001\u30FC\u00A9", "「あ」\u3001\u30FC\u00A9"},
        {"Ｈ１ and ｈ２ are codes", "and are codes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clean_text(c.input), c.expected) << c.input;
    }
}

TEST(TextCleaning, HtmlFragmentsKeepOnlyTheirText) {
    // The results follow HTML parsing rules, not a plain search for angle brackets. A ">" inside
    // quotes does not end a tag, "<" opens one only before an ASCII letter, script content is raw
    // text, and text placed directly in a table moves in front of it, hence "movedcell".
    const Case cases[] = {
        {"no markup at all", "no markup at all"},
        {"<b>bold</b> and <i class=\"x\">italic</i><br/>", "bold and italic"},
        {"<span title='a>b'>kept</span>", "kept"},
        {"<b =\"x>y\">t", "y\">t"}, // "=" without a name before it begins no value
        {"<table><tr><td>cell</td></tr>moved</table>", "movedcell"},
        {"a < b and c <3 <名前>", "a < b and c <3 <名前>"},
        {"Tom &amp; Jerry &lt;3 &#x41;&copy;", "Tom & Jerry <3 A\u00A9"},
        {"x<!-- note -->y", "xy"},
        {"<script>if (a<b) go()</script>after", "if (a<b) go()after"},
        {"cut off <b", "cut off "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(html_fragment_text(c.input), c.expected) << c.input;
    }
}

TEST(TextCleaning, RemoveSymbolsKeepsSentenceMarksAndDropsDigits) {
    // Repeated marks differ: "..." shrinks to one full stop while "!!" goes altogether. The digits
    // of "123" leave no double blank behind.
    const Case cases[] = {
        {"Hello, world!! 123 times...", "Hello, world times."},
        {"「こんにちは」、世界。", "「 こんにちは」 世界。"},
        {"★☆ab1", "ab"},
        {"**", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(remove_symbols(c.input), c.expected) << c.input;
    }
}

TEST(TextCleaning, SymbolsOnlyAndIdentifierTests) {
    EXPECT_TRUE(is_symbols_only("……！？"));
    EXPECT_FALSE(is_symbols_only("   "));
    EXPECT_FALSE(is_symbols_only("…a"));

    // "dummy" counts although it is a plain word like "hello" below. Full-width letters and digits
    // count like ASCII ones, but digits alone, a lone underscore or a name in ideographs do not.
    for (const char* text : {"hp_max", "$gold", "item42", "[name]", "{var_1}", "dummy", "ＡＢ１"}) {
        EXPECT_TRUE(is_identifier_like(text)) << text;
    }
    for (const char* text : {"hello", "42", "hello world", "勇者_1", "_"}) {
        EXPECT_FALSE(is_identifier_like(text)) << text;
    }
}

TEST(TextCleaning, StripLatinLettersLeavesTheOtherScript) {
    // A Latin word includes its apostrophes and hyphens, so "don't-miss" goes as a whole and
    // leaves one blank. Blanks at the ends are trimmed.
    EXPECT_EQ(strip_latin_letters("これはPCゲームのdon't-miss版"), "これは ゲームの 版");
    EXPECT_EQ(strip_latin_letters("only latin"), "");
    // Lines without a blank or a Latin letter come back as they are; wide ones count too.
    EXPECT_EQ(strip_latin_letters(" a 日本 b-c 語 'd "), "日本 語");
    EXPECT_EQ(strip_latin_letters("「はい」……！？漢字"), "「はい」……！？漢字");
    EXPECT_EQ(strip_latin_letters("ｗｗｗ笑\u3000です"), "笑 です");
    EXPECT_EQ(strip_latin_letters("前\u2003後"), "前 後");
}

TEST(TextCleaning, KanaAndIdeographsAreLettersInIcusData) {
    // The shortcut of the character tests must agree with the Unicode data ICU carries.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (!is_kana_or_ideograph(c)) {
            continue;
        }
        const auto point = static_cast<UChar32>(c);
        ASSERT_NE(U_GET_GC_MASK(point) & U_GC_L_MASK, 0u) << std::hex << point;
        ASSERT_FALSE(u_isUWhiteSpace(point)) << std::hex << point;
        ASSERT_NE(u_charType(point), U_DECIMAL_DIGIT_NUMBER) << std::hex << point;
    }
}

TEST(TextCleaning, OnlyTheIdeographicSpaceIsWhiteSpaceAmongCjkMarksAndKana) {
    // Every character from U+3000 to U+3FFF between two letters: a blank exactly when ICU
    // says it is white space.
    for (UChar32 c = 0x3000; c < 0x4000; ++c) {
        // Code points in this range take three UTF-8 bytes, built here by hand: U+3042 gives 0xE3,
        // 0x81, 0x82.
        std::string character;
        character += static_cast<char>(0xE0 | (c >> 12));
        character += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        character += static_cast<char>(0x80 | (c & 0x3F));
        // The letters on both sides matter, since a blank at either end would be trimmed and go
        // unnoticed.
        const std::string text = "x" + character + "y";
        ASSERT_EQ(clean_text(text), u_isUWhiteSpace(c) ? "x y" : text) << std::hex << c;
    }
}

} // namespace
