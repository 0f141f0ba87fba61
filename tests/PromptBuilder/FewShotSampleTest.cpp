/*
 * Exercises the few-shot sample put before a translation task. build_translation_sample turns a
 * chunk and a language pair into numbered source and target texts, in which runs of the source
 * language are masked by placeholder words; build_adaptive_translation_sample delivers such items
 * as two parallel, unnumbered lists. The last test covers the helpers for labels and
 * near-duplicates.
 */
#include "ModuleFolders/PromptBuilder/FewShotSample.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace lirane;
using namespace lirane::few_shot;

TEST(FewShotSample, MasksTheChunkOrFallsBackToTheSampleWords) {
    struct Case {
        const char* what;
        Json chunk;
        std::string source_lang;
        std::string target;
        // Source side first, target side second, both already numbered.
        std::pair<std::string, std::string> sample;
    };
    // A label is a letter for the item and a number for the run inside it: two runs in one item
    // become A-1 and A-2, and the count carries on across the lines of a multi-line item. An item
    // that is nothing but one masked run gives way to the plain sample words. The length limit
    // falls between 73 and 74 leading x's and counts characters, as the five kana alone take 15
    // bytes in UTF-8.
    const std::vector<Case> cases = {
        {"a bare masked run is filtered out",
         {{"0", "こんにちは"}},
         "japanese",
         "english",
         {"1.例示テキスト", "1.Sample Text"}},
        {"text around the run is kept",
         {{"0", "Lv.5 こんにちは"}},
         "ja",
         "english",
         {"1.Lv.5 例示テキストA-1", "1.Lv.5 Sample TextA-1"}},
        {"two runs share the counter",
         {{"0", "Lv.5 こんにちは、世界"}},
         "japanese",
         "english",
         {"1.Lv.5 例示テキストA-1、例示テキストA-2", "1.Lv.5 Sample TextA-1、Sample TextA-2"}},
        {"English sources get the fixed pair",
         {{"0", "Hello <b>there</b>"}},
         "english",
         "chinese_simplified",
         {"1.Sample Text", "1.示例文本"}},
        {"unknown language gives nothing", {{"0", "x"}}, "un", "english", {"", ""}},
        {"auto gives nothing", {{"0", "x"}}, "auto", "english", {"", ""}},
        {"an item of 80 characters is a sample",
         {{"0", std::string(73, 'x') + "こんにちは"}},
         "japanese",
         "chinese_simplified",
         {"1." + std::string(73, 'x') + "例示テキストA-1",
          "1." + std::string(73, 'x') + "示例文本A-1"}},
        {"an item of 81 characters is too long",
         {{"0", std::string(74, 'x') + "こんにちは"}},
         "japanese",
         "chinese_simplified",
         {"1.例示テキスト", "1.示例文本"}},
        {"multi-line items are numbered as a list block",
         {{"0", "「やあ」\n\\C[1]ね"}},
         "japanese",
         "english",
         {"1.[\n\"1.2.,「例示テキストA-1」\",\n\"1.1.,\\C[1]例示テキストA-2\"\n]",
          "1.[\n\"1.2.,「Sample TextA-1」\",\n\"1.1.,\\C[1]Sample TextA-2\"\n]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(build_translation_sample(c.chunk, c.source_lang, c.target), c.sample);
    }
}

TEST(FewShotSample, KeepsAtMostThreeDifferentShapes) {
    // Items 1 and 2 differ in one character once digits are ignored, so only the first stays.
    const Json chunk = {{"0", "<p>こんにちは</p>"}, {"1", "<p>さようなら</p>"},
                        {"2", "【名前】はい"},      {"3", "Lv.5 です"},
                        {"4", "HP+10 かな"},        {"5", "MP-3 よ"}};
    const auto [sources, translations] =
        build_adaptive_translation_sample(chunk, "japanese", "chinese_simplified");
    // Letters go to the items that survive, so the third chunk item gets B after the second was
    // dropped. Text outside the masked runs, such as Lv.5 or HP+10, stays as it was.
    EXPECT_EQ(sources, (std::vector<std::string>{"<p>例示テキストA-1</p>",
                                                 "【例示テキストB-1】例示テキストB-2",
                                                 "Lv.5 例示テキストC-1", "HP+10 例示テキストD-1",
                                                 "MP-3 例示テキストE-1"}));
    EXPECT_EQ(translations.front(), "<p>示例文本A-1</p>");
    // A cut list is the start of the whole one, labels included.
    const auto [first_sources, first_translations] =
        build_adaptive_translation_sample(chunk, "japanese", "chinese_simplified", 2);
    EXPECT_EQ(first_sources, std::vector<std::string>(sources.begin(), sources.begin() + 2));
    EXPECT_EQ(first_translations,
              std::vector<std::string>(translations.begin(), translations.begin() + 2));
    // Of the five shapes only the first three reach the finished sample, numbered 1 to 3.
    EXPECT_EQ(
        build_translation_sample(chunk, "ja", "chinese_simplified").first,
        "1.<p>例示テキストA-1</p>\n2.【例示テキストB-1】例示テキストB-2\n3.Lv.5 例示テキストC-1");
}

TEST(FewShotSample, LabelLettersRunFromAToX) {
    std::vector<std::string> items;
    for (int i = 0; i < 26; ++i) {
        items.push_back("x 示例文本" + std::to_string(i + 1));
    }
    // The number already behind the word is replaced, not extended: 示例文本24 becomes 示例文本X-1, and
    // item 25 starts again at A because the cycle has 24 letters.
    const auto relabelled = replace_and_increment(items, "示例文本");
    EXPECT_EQ(relabelled[0], "x 示例文本A-1");
    EXPECT_EQ(relabelled[23], "x 示例文本X-1");
    EXPECT_EQ(relabelled[24], "x 示例文本A-1");
    // With digits ignored abc2 equals abc1, and abd differs from it in one character, so both go
    // and the first of the group stays.
    EXPECT_EQ(clean_list({"abc1", "abc2", "abd", "xyz"}),
              (std::vector<std::string>{"abc1", "xyz"}));
}
