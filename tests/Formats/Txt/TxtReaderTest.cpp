/*
 * Turns short texts into items and compares them as pairs of source text and line_break, the
 * number of blank lines that follow. Most cases call TxtReader::items_of on a string directly,
 * while the Markdown test goes through a file on disk.
 */
#include "ModuleFolders/Formats/Txt/TxtReader.h"
#include "ModuleFolders/Formats/Md/MdReader.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

using Items = std::vector<std::pair<std::string, std::int64_t>>; // source text, line_break

Items items_of(const CacheFilePtr& file) {
    Items items;
    for (const auto& item : file->items()) {
        items.emplace_back(item->source_text(), item->get_extra("line_break").get<std::int64_t>());
    }
    return items;
}

TEST(TxtReader, LinesBecomeItemsThatRememberTheBlankLinesAfterThem) {
    const TxtReader reader(ReaderInitParams{});
    // Blank lines at the start have no item before them, so the first becomes an empty item and
    // the rest are counted on it: "\n\nText" gives {"", 1}. A line of blanks, tabs or an
    // ideographic space counts as blank, but indentation around text is kept. Repeated byte order
    // marks are dropped.
    const std::vector<std::pair<std::string, Items>> cases = {
        {"A\n\nB\n", {{"A", 1}, {"B", 0}}},
        {"A\r\n\r\nB", {{"A", 1}, {"B", 0}}},
        {"\n\nText", {{"", 1}, {"Text", 0}}},
        {"A\n\n\n \t\n", {{"A", 3}}},
        {"\n \n\n", {{"", 2}}},
        {"  indented  \n\xE3\x80\x80\nB", {{"  indented  ", 1}, {"B", 0}}},
        {"\xEF\xBB\xBF\xEF\xBB\xBFStart\rCR\x0B"
         "VT\xE2\x80\xA8LS",
         {{"Start", 0}, {"CR", 0}, {"VT", 0}, {"LS", 0}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(items_of(reader.items_of(text)), expected) << text;
    }
    EXPECT_EQ(reader.items_of("")->item_count(), 0u);
}

TEST(TxtReader, LookAheadLimitStopsCountingBlankLines) {
    const TxtReader reader(ReaderInitParams{}, 2);
    // Four blank lines follow A. Two are counted, and the other two are neither counted nor turned
    // into items.
    EXPECT_EQ(items_of(reader.items_of("A\n\n\n\n\nB")), (Items{{"A", 2}, {"B", 0}}));
}

TEST(MdReader, ReadsLikePlainTextAndKeepsTheOriginalLine) {
    test::TempDir dir;
    write_file_atomically(dir / "doc.md", "# Title\n\nSome *text*\n");
    write_file_atomically(dir / "empty.md", "");
    test::ConsoleCapture console;
    MdReader reader(ReaderInitParams{InputConfig{dir.path()}, {}});
    reader.enter();
    const auto file = reader.read_source_file(dir / "doc.md");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->encoding(), "utf-8");
    EXPECT_EQ(items_of(file), (Items{{"# Title", 1}, {"Some *text*", 0}}));
    for (const auto& item : file->items()) {
        EXPECT_EQ(item->get_extra("original_line"), item->source_text());
    }
    // An empty file gives no cache file at all, unlike items_of(""), which gives one without
    // items.
    EXPECT_EQ(reader.read_source_file(dir / "empty.md"), nullptr);
    reader.exit();
}

} // namespace
