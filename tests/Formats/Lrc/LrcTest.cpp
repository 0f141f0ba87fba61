/*
 * Runs one LRC text with CRLF line ends through the reader and twice through the writer, first
 * untouched and then with two translations set on the items.
 */
#include "ModuleFolders/Formats/Lrc/LrcReader.h"
#include "ModuleFolders/Formats/Lrc/LrcWriter.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

using namespace lirane;

TEST(LrcFormat, ATranslationReplacesOnlyTheLyricTexts) {
    test::ConsoleCapture console;
    const std::string source = "[ti:Bells]\r\n[ar:Someone]\r\n[00:00.00]\r\n"
                               "[00:12.00][01:02.50]The bells ring\r\n"
                               "[00:17.20] <00:17.20>Sing <00:17.60>slow \r\n"
                               "[00:2x.00]Broken tag\r\nUntimed line\r\n[00:30.00]Last";
    const auto file = LrcReader::items_of(source, "a.lrc");
    const auto items = file->items();
    // The bare [00:00.00], the broken tag and the untimed line give no item, so the lyrics at 12,
    // 17.20 and 30 seconds remain.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0]->source_text(), "The bells ring");
    EXPECT_EQ(items[0]->get_extra("subtitle_time"), "00:12.00");
    EXPECT_EQ(items[1]->source_text(), "<00:17.20>Sing <00:17.60>slow");
    EXPECT_EQ(file->get_extra("subtitle_title"), "Bells");
    EXPECT_NE(console.text().find("a.lrc, line 6: broken time tag"), std::string::npos)
        << console.text();
    EXPECT_EQ(LrcWriter::translated_text(*file), source);

    // A lyric has to stay on one line, so the line break in this translation must come out as a
    // space. The second item stays untranslated and keeps its trailing space.
    items[0]->set_translated_text("钟声\n响起");
    items[2]->set_translated_text("最后");
    EXPECT_EQ(LrcWriter::translated_text(*file),
              "[ti:Bells]\r\n[ar:Someone]\r\n[00:00.00]\r\n"
              "[00:12.00][01:02.50]钟声 响起\r\n"
              "[00:17.20] <00:17.20>Sing <00:17.60>slow \r\n"
              "[00:2x.00]Broken tag\r\nUntimed line\r\n[00:30.00]最后");
}
