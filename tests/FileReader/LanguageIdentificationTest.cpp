/*
 * Exercises language identification on single texts, on the items of a file and in the statistics
 * of a file. Texts go in as a batch and come back as results with language codes, a score and a
 * raw value, or with a marker such as "no_text" and -1.0 for both numbers. Most statistics are
 * computed from results preset on the items, so the outcome follows from chosen numbers; an unsure
 * file has its joined text identified anew. The detector is shared state, which the fixture closes
 * after each test.
 */
#include "ModuleFolders/FileReader/LanguageDetector.h"
#include "ModuleFolders/FileReader/ReaderUtil.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// The destructor also runs after a test that a failed ASSERT has stopped. The missing-model test
// depends on it: its detection has to open the path set just before, so no detector kept from an
// earlier test may answer instead.
struct LanguageIdentification : ::testing::Test {
    ~LanguageIdentification() override { close_lang_detector(); }
};

TEST_F(LanguageIdentification, TextsWithoutLanguageGetMarkers) {
    // A marker stands alone in the codes. Near neighbours take different ones: a bare "hp_max" is
    // "un" but the bracketed "(abc_def)" is "un_again", and "12345" is "no_text" where "……！？" is
    // "symbols_only".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "no_text"},
        {"  \t", "no_text"},
        {"hp_max", "un"},
        {"item42", "un"},
        {"……！？", "symbols_only"},
        {"12345", "no_text"},
        {"<index:1>★", "symbols_only"},
        {"[name]\\C[1]", "no_text"},
        {"(abc_def)", "un_again"},
    };
    std::vector<std::string> texts;
    for (const auto& c : cases) {
        texts.push_back(c.first);
    }
    const auto results = detect_language_with_fasttext(texts);
    // Results are matched to texts by position, so a wrong size has to stop the test before the
    // loop indexes.
    ASSERT_EQ(results.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(results[i].codes, std::vector<std::string>{cases[i].second}) << cases[i].first;
        EXPECT_EQ(results[i].score, -1.0);
        EXPECT_EQ(results[i].raw, -1.0);
    }
}

TEST_F(LanguageIdentification, IdentifiesLanguagesWithScoreAsMarginOverTheRunnerUp) {
    const auto results = detect_language_with_fasttext(
        {"The quick brown fox jumps over the lazy dog near the river bank.",
         "今日はとても良い天気ですね。散歩に行きましょう。",
         "这把剑看起来很古老，你确定要离开这里吗？"});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].codes.front(), "en");
    EXPECT_EQ(results[1].codes.front(), "ja");
    EXPECT_EQ(results[2].codes.front(), "zh");
    for (const auto& result : results) {
        EXPECT_LE(result.codes.size(), 4u);
        EXPECT_GT(result.raw, 0.5);
        EXPECT_GT(result.score, 0.0);
        // A margin cannot exceed the top probability: 0.90 with a runner-up at 0.05 scores 0.85
        // and keeps 0.90 as its raw value.
        EXPECT_LE(result.score, result.raw);
    }
}

TEST_F(LanguageIdentification, JapaneseLineIsIdentifiedWithoutItsEnglishWords) {
    // Alone, the English words outweigh the two kana; the second look without them decides.
    const auto result =
        detect_language_with_fasttext({"Download the latest version of the software の"})[0];
    EXPECT_EQ(result.codes.front(), "ja");
}

TEST_F(LanguageIdentification, EnglishLineIsNotIdentifiedAgainOnItsPunctuation) {
    // Its first answer lists Russian and Thai far behind English; without its Latin words
    // only "." is left, which says nothing, so the first answer and its margin stand.
    const auto result =
        detect_language_with_fasttext({"The door is locked from the other side."})[0];
    EXPECT_EQ(result.codes.front(), "en");
    EXPECT_GT(result.score, 0.8);
}

TEST_F(LanguageIdentification, FileItemsAreExcludedOrGetTheirLanguage) {
    CacheFile file("a.txt");
    auto prose = std::make_shared<CacheItem>(1, "今日はとても良い天気ですね。");
    auto digits = std::make_shared<CacheItem>(2, "2024");
    // Set beforehand to show that exclusion overrides a status the item already has.
    digits->set_translation_status(TranslationStatus::TRANSLATED);
    file.add_item(prose);
    file.add_item(digits);
    test::ConsoleCapture console;
    detect_file_languages(file);
    // The file shares its items with the test, so the code set during detection is visible through
    // this pointer. ASSERT guards the dereference that follows.
    ASSERT_TRUE(prose->get_lang_code());
    EXPECT_EQ(prose->get_lang_code()->code, "ja");
    EXPECT_EQ(prose->translation_status(), TranslationStatus::UNTRANSLATED);
    EXPECT_FALSE(digits->get_lang_code());
    EXPECT_EQ(digits->translation_status(), TranslationStatus::EXCLUDED);
}

// Items with preset results, to drive the confidence rules exactly.
CacheFilePtr file_of(const std::vector<std::tuple<std::string, std::string, double>>& items) {
    auto file = std::make_shared<CacheFile>("f.txt");
    std::int64_t index = 1;
    for (const auto& [text, code, score] : items) {
        auto item = std::make_shared<CacheItem>(index++, text);
        item->set_lang_code(LangCode{code, score, {}});
        file->add_item(item);
    }
    return file;
}

TEST_F(LanguageIdentification, StatisticsKeepLanguagesThatPassTheConfidenceRules) {
    std::vector<std::tuple<std::string, std::string, double>> items;
    for (int i = 0; i < 26; ++i) {
        items.emplace_back("x", "ja", 0.97);
    }
    for (int i = 0; i < 4; ++i) {
        items.emplace_back("x", "en", 0.85);
    }
    items.emplace_back("x", "de", 0.5); // too rare and too unsure
    const auto file = file_of(items);
    // Of 31 items 26 are "ja" and 4 are "en". The single "de" is not dropped but moves to the
    // low-confidence list.
    compute_language_stats(*file);
    ASSERT_EQ(file->language_stats().size(), 2u);
    EXPECT_EQ(file->language_stats()[0].code, "ja");
    EXPECT_EQ(file->language_stats()[0].count, 26);
    // Averaging 26 equal values can pick up rounding, hence the tolerance.
    EXPECT_NEAR(file->language_stats()[0].confidence, 0.97, 1e-9);
    EXPECT_EQ(file->language_stats()[1].code, "en");
    ASSERT_EQ(file->lc_language_stats().size(), 1u);
    EXPECT_EQ(file->lc_language_stats()[0].code, "de");

    // Two "en" items fall short of the three a language needs at an average of 0.85.
    items.erase(items.begin() + 26, items.begin() + 28);
    // Positions 26 and 27 held the first two "en" items, right after the "ja" ones, so 26 "ja", 2
    // "en" and 1 "de" are left.
    const auto fewer = file_of(items);
    compute_language_stats(*fewer);
    ASSERT_EQ(fewer->language_stats().size(), 1u);
    EXPECT_EQ(fewer->lc_language_stats()[0].code, "en");
}

TEST_F(LanguageIdentification, UnsureFileFallsBackOnItsJoinedText) {
    // The mean for "ja" is 0.55 and "zh" has 0.4, too low for either to pass. The joined text then
    // yields "ja", credited with all three items although two carried that code.
    auto file = file_of({{"今日はとても良い天気ですね。", "ja", 0.5},
                         {"散歩に行きましょう。公園はきれいです。", "ja", 0.6},
                         {"明日も晴れるといいですね。", "zh", 0.4}});
    test::ConsoleCapture console;
    compute_language_stats(*file);
    ASSERT_EQ(file->language_stats().size(), 1u);
    EXPECT_EQ(file->language_stats()[0].code, "ja");
    EXPECT_EQ(file->language_stats()[0].count, 3);
    EXPECT_GE(file->language_stats()[0].confidence, 0.82);
    // The fallback's language passed; only the other one stays low-confidence.
    ASSERT_EQ(file->lc_language_stats().size(), 1u);
    EXPECT_EQ(file->lc_language_stats()[0].code, "zh");

    CacheFile nothing("g.txt");
    nothing.add_item(std::make_shared<CacheItem>(1, "123"));
    compute_language_stats(nothing);
    // Without a language on its item the file still gets one entry, "un" with count 0 and
    // confidence -1.0. The outer parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(nothing.language_stats(), (std::vector<LanguageStat>{{"un", 0, -1.0}}));
    EXPECT_TRUE(nothing.lc_language_stats().empty());
}

TEST_F(LanguageIdentification, MissingModelFailsWithItsPath) {
    test::TempDir dir;
    // Has to come before the detection, which is what opens the model.
    LanguageDetector::set_model_path(dir / "missing.ftz");
    test::ConsoleCapture console;
    try {
        detect_language_with_fasttext({"Some English text to identify"});
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("在预期位置未找到模型文件"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("missing.ftz"), std::string::npos);
    }
    // The failure shows up twice, as the exception and as a console message.
    EXPECT_NE(console.text().find("模型文件不存在于"), std::string::npos);
    // The path is static and outlives the test, so the missing one must not stay set for later
    // tests.
    LanguageDetector::set_model_path({});
}

} // namespace
