/*
 * Tests reading ASS subtitles into items and writing them back, from strings and through files.
 * The reader turns the text field of a dialogue line into an item and keeps the fields before it
 * and the leading tag blocks as extras. The writer puts these around the translation, or, in the
 * bilingual copy, adds a second dialogue line after the original. What yields no item has to come
 * back unchanged.
 */
#include "ModuleFolders/Formats/Ass/AssReader.h"
#include "ModuleFolders/Formats/Ass/AssWriter.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// Two of these lines become items. The comment, the line with nothing but tags, the one cut short
// after "Default" and the dialogue look-alike under [Fonts] do not. The comma in "Late, tonight."
// belongs to the text, which is the tenth field.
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
    // The prefix stops short of the comma that closes the ninth, empty field, so the writer has to
    // put that one back.
    EXPECT_EQ(items[0]->get_extra("dialogue_prefix"),
              "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,");
    EXPECT_EQ(items[0]->get_extra("leading_tags"), "{\\pos(640,80)}{\\an8}");
    // Tag blocks are taken off at the start of the text; {\k30} and \h further in stay part of it.
    EXPECT_EQ(items[1]->source_text(), "Sing{\\k30} with\\hme");
    EXPECT_NE(console.text().find("a.ass, line 10: Dialogue line with fewer than 10 fields"),
              std::string::npos)
        << console.text();
    // No item is translated yet, so the source has to come back byte for byte.
    EXPECT_EQ(AssWriter::translated_text(*file), SOURCE);

    items[0]->set_translated_text("今晚，晚了。\n海浪很大。");
    std::string expected = SOURCE;
    const std::string from = "Late, tonight.\\NRough sea.";
    expected.replace(expected.find(from), from.size(), "今晚，晚了。\\N海浪很大。");
    EXPECT_EQ(AssWriter::translated_text(*file), expected);
}

TEST(AssFormat, TheBilingualCopyFollowsEachDialogueWithItsTranslation) {
    // The added line repeats the prefix, the tags and the CR LF of its original. The last line has
    // no break and must not gain one.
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

TEST(AssFormat, LineBreaksOfAnyFormBecomeHardBreaksAndBack) {
    struct Case {
        const char* name;
        std::string item_text;
        std::string field;
    };
    // CR LF is one break and a lone CR is another, so "\r\r\n" gives two hard breaks.
    const Case cases[] = {
        {"LF", "One\nTwo", "One\\NTwo"},
        {"CR LF", "One\r\nTwo", "One\\NTwo"},
        {"CR", "One\rTwo", "One\\NTwo"},
        {"CR before CR LF", "One\r\r\nTwo", "One\\N\\NTwo"},
        {"break at the end", "One\n", "One\\N"},
        {"tags and a soft break kept", "{\\i1}One{\\i0}\\hTwo", "{\\i1}One{\\i0}\\hTwo"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssReader::field_of(c.item_text), c.field) << c.name;
        // The "<" already in the string shows that append_field adds to it instead of replacing
        // it.
        std::string out = "<";
        AssReader::append_field(out, c.item_text);
        EXPECT_EQ(out, "<" + c.field) << c.name;
    }
    EXPECT_EQ(AssReader::item_text_of("One\\NTwo\\N"), "One\nTwo\n");
}

TEST(AssFormat, AWrittenFileHoldsTheWholeTextEvenWhenWrittenInManyPieces) {
    std::string source = "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                         "MarginV, Effect, Text\n";
    for (int i = 1; i <= 4000; ++i) {
        source += "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\an8}Line " +
                  std::to_string(i) + "\\N第二行\n";
    }
    const auto file = AssReader::items_of(source, "a.ass");
    for (const auto& item : file->items()) {
        item->set_translated_text("译文\n" + item->source_text());
    }
    test::TempDir dir;
    AssWriter writer({});
    // Nothing creates a.ass in the directory, so the writer has to work from the items alone.
    writer.write_translated_file(dir / "translated.ass", *file, dir / "a.ass");
    writer.write_bilingual_file(dir / "bilingual.ass", *file, dir / "a.ass");
    EXPECT_EQ(read_text_file(dir / "translated.ass"), AssWriter::translated_text(*file));
    const std::string bilingual = AssWriter::bilingual_text(*file);
    // A source line takes up to 77 bytes and its translation 85, so 4000 pairs come to about
    // 648,000 bytes, above the 524,288 tested here.
    EXPECT_GT(bilingual.size(), 512U << 10); // several pieces
    EXPECT_EQ(read_text_file(dir / "bilingual.ass"), bilingual);
}

} // namespace
