#include "ModuleFolders/TaskExecutor/ScriptConverter.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(ScriptConverter, ConvertsOnlyTheTextThatMatchesTheStatus) {
    CacheProject project;
    auto file = std::make_shared<CacheFile>("a.txt");
    auto translated = std::make_shared<CacheItem>(1, "src");
    translated->set_translated_text("这是简体中文");
    translated->set_translation_status(TranslationStatus::TRANSLATED);
    auto polished = std::make_shared<CacheItem>(2, "src");
    polished->set_translated_text("汉字");
    polished->set_polished_text("发展");
    polished->set_translation_status(TranslationStatus::POLISHED);
    file->add_item(translated);
    file->add_item(polished);
    project.add_file(file);

    ScriptConverter converter("s2t");
    EXPECT_EQ(converter.convert_project(project), 2u);
    EXPECT_EQ(translated->translated_text(), "這是簡體中文");
    EXPECT_EQ(polished->polished_text(), "發展");
    EXPECT_EQ(polished->translated_text(), "汉字") << "a polished item's translation stays";
}

TEST(ScriptConverter, UnknownPresetsAreRefusedBeforeOpenCcSeesThem) {
    EXPECT_THROW(ScriptConverter("../../etc/passwd"), std::runtime_error);
    EXPECT_THROW(ScriptConverter("s2x"), std::runtime_error);
    EXPECT_EQ(ScriptConverter("t2s").convert("繁體"), "繁体");
}
