/*
 * Checks how language codes, internal names and display names are turned into one another, and how
 * the source language of a file is chosen. An explicit choice wins, while "auto" takes the first
 * language in the statistics that isn't the target and falls back to "un". The statistics hold
 * codes and the target is a name, so the choice depends on the mapping tested first.
 */
#include "ModuleFolders/TranslatorUtil/TranslatorUtil.h"

#include <gtest/gtest.h>

using namespace lirane;
using namespace lirane::TranslatorUtil;

TEST(TranslatorUtil, CodesAndNamesMapBothWays) {
    // Input without an entry comes back unchanged, as "pt" and "japanese" do here and "klingon"
    // does in the other direction.
    const std::pair<const char*, const char*> to_name[] = {
        {"zh", "chinese_simplified"},
        {"zh-cn", "chinese_simplified"},
        {"zh-Hans", "chinese_simplified"},
        {"zh-tw", "chinese_traditional"},
        {"yue", "chinese_traditional"},
        {"zh-Hant", "chinese_traditional"},
        {"ja", "japanese"},
        {"ko", "korean"},
        {"pt", "pt"},
        {"japanese", "japanese"},
    };
    for (const auto& [code, name] : to_name) {
        EXPECT_EQ(map_language_code_to_name(code), name) << code;
    }
    // Several codes share this name, so mapping back has to settle on one: zh-Hant, not zh-tw or
    // yue.
    EXPECT_EQ(map_language_name_to_code("chinese_traditional"), "zh-Hant");
    EXPECT_EQ(map_language_name_to_code("spanish"), "es");
    EXPECT_EQ(map_language_name_to_code("klingon"), "klingon");
}

TEST(TranslatorUtil, SourceLanguageOfAFile) {
    const std::vector<LanguageStat> stats = {{"zh", 90, 0.9}, {"ja", 10, 0.8}};
    EXPECT_EQ(get_source_language_for_file("japanese", "chinese_simplified", stats), "japanese");
    // The target is not Chinese here, so the first entry is taken.
    EXPECT_EQ(get_source_language_for_file("auto", "english", stats), "zh");
    EXPECT_EQ(get_source_language_for_file("auto", "chinese_simplified", stats), "ja")
        << "the first language is the target: take the next";
    // The sole entry is the target language itself, which leaves nothing to translate from.
    EXPECT_EQ(get_source_language_for_file("auto", "chinese_simplified", {{"zh", 5, 0.9}}), "un");
    EXPECT_EQ(get_source_language_for_file("auto", "english", {}), "un");
}

TEST(TranslatorUtil, DisplayNamesComeFromCldrForTheSourceAndTheTableForTheTarget) {
    struct Case {
        const char* source;
        const char* target;
        DisplayNames expected;
    };
    // The source may be a code ("pt") or a name ("japanese"). An unknown one, such as "qqq",
    // serves as its own display name in both languages.
    const Case cases[] = {
        {"un", "english", {"UnspecifiedLanguage", "未指定的语言", "English", "英语"}},
        {"auto",
         "chinese_simplified",
         {"Auto Detect", "自动检测", "Simplified Chinese", "简体中文"}},
        {"japanese", "chinese_simplified", {"Japanese", "日语", "Simplified Chinese", "简体中文"}},
        {"pt", "english", {"Portuguese", "葡萄牙语", "English", "英语"}},
        {"qqq", "korean", {"qqq", "qqq", "Korean", "韩语"}},
    };
    for (const auto& c : cases) {
        const auto names = get_language_display_names(c.source, c.target);
        EXPECT_EQ(names.source_english, c.expected.source_english) << c.source;
        EXPECT_EQ(names.source_chinese, c.expected.source_chinese) << c.source;
        EXPECT_EQ(names.target_english, c.expected.target_english) << c.target;
        EXPECT_EQ(names.target_chinese, c.expected.target_chinese) << c.target;
    }
}
