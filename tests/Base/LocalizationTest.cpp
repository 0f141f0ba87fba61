#include "Base/Localization.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lirane;

namespace {
void write(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}
} // namespace

TEST(Localization, LaterFileWinsWholeEntryAndMissingTextsStayUnchanged) {
    test::TempDir dir;
    write(dir / "a.json", R"({"page": {"开始": {"English": "Start", "日本語": "開始"},
                                      "停止": {"English": "Stop", "日本語": ""}}})");
    write(dir / "b.json", R"({"page": {"开始": {"English": "Begin"}}})");
    write(dir / "notes.txt", R"({"page": {"停止": {"English": "Halt"}}})");

    Localization localization;
    localization.load_translations(dir.path());

    localization.set_language("English");
    EXPECT_EQ(localization.tra("开始"), "Begin");
    EXPECT_EQ(localization.tra("停止"), "Stop");
    EXPECT_EQ(localization.tra("未知"), "未知");

    localization.set_language("日本語");
    EXPECT_EQ(localization.tra("开始"), "开始") << "b.json replaced the entry as a whole";
    EXPECT_EQ(localization.tra("停止"), "停止") << "an empty text shows the source text";
}

TEST(Localization, EntriesMayStandAtTheTopLevelBesideGroups) {
    test::TempDir dir;
    write(dir / "window.json", R"({"开始": {"English": "Start", "繁中": "開始"},
                                   "page": {"停止": {"English": "Stop"}}})");

    Localization localization;
    localization.load_translations(dir.path());
    localization.set_language("English");
    EXPECT_EQ(localization.tra("开始"), "Start");
    EXPECT_EQ(localization.tra("停止"), "Stop");
    EXPECT_EQ(localization.tra("English"), "English") << "a language is no text of its own";
    localization.set_language("繁中");
    EXPECT_EQ(localization.tra("开始"), "開始");
}

TEST(Localization, BrokenFileIsReportedAndSkipped) {
    test::TempDir dir;
    write(dir / "a_broken.json", "{ not json");
    write(dir / "b_good.json", R"({"page": {"设置": {"English": "Settings"}}})");
    test::ConsoleCapture console;

    Localization localization;
    localization.load_translations(dir.path());
    localization.set_language("English");
    EXPECT_EQ(localization.tra("设置"), "Settings");
    EXPECT_NE(console.text().find("Error loading translation file a_broken.json:"),
              std::string::npos)
        << console.text();
}
