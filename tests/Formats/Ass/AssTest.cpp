#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Ass/AssWriter.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

const std::string SOURCE =
    "[Script Info]\nScriptType: v4.00+\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
    "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,Not translated\n"
    "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,{\\pos(640,80)}{\\an8}Late, "
    "tonight.\\NRough "
    "sea.\n"
    "Dialogue: 0,0:00:03.00,0:00:05.00,Default,,0,0,0,,{\\k20}Sing{\\k30} with\\hme\n"
    "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,{\\fad(200,200)}\n"
    "Dialogue: 0,0:00:06.00,0:00:07.00,Default\n"
    "\n[Fonts]\nfontname: a_0.ttf\n!!!!(!!!%!!!\n"
    "Dialogue: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,Not an event\n";

TEST(AssFormat, ATranslationReplacesOnlyTheDialogueTexts) {
    test::ConsoleCapture console;
    const auto file = AssReader::items_of(SOURCE, "a.ass");
    const auto items = file->items();
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0]->source_text(), "Late, tonight.\nRough sea.");
    EXPECT_EQ(items[0]->get_extra("dialogue_prefix"),
              "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,");
    EXPECT_EQ(items[0]->get_extra("leading_tags"), "{\\pos(640,80)}{\\an8}");
    EXPECT_EQ(items[1]->source_text(), "Sing{\\k30} with\\hme");
    EXPECT_NE(console.text().find("a.ass, line 10: Dialogue line with fewer than 10 fields"),
              std::string::npos)
        << console.text();
    EXPECT_EQ(AssWriter::translated_text(*file), SOURCE);

    items[0]->set_translated_text("今晚，晚了。\n海浪很大。");
    std::string expected = SOURCE;
    const std::string from = "Late, tonight.\\NRough sea.";
    expected.replace(expected.find(from), from.size(), "今晚，晚了。\\N海浪很大。");
    EXPECT_EQ(AssWriter::translated_text(*file), expected);
}

TEST(AssFormat, TheBilingualCopyFollowsEachDialogueWithItsTranslation) {
    const auto file = AssReader::items_of(
        "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8}One\\NTwo\r\n"
        "Comment: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Note",
        "a.ass");
    file->items()[0]->set_translated_text("一\n二");
    EXPECT_EQ(AssWriter::bilingual_text(*file),
              "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8}One\\NTwo\r\n"
              "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8}一\\N二\r\n"
              "Comment: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Note");
}

} // namespace
