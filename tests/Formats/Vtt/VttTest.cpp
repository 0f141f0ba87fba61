/*
 * Checks the VTT format on strings alone: the reader turns a text into items and the writer turns
 * the cache file back into a whole text. Just the cue texts become items, so headers, styles,
 * notes, cue names and timing lines have to pass through unchanged.
 */
#include "ModuleFolders/Formats/Vtt/VttReader.h"
#include "ModuleFolders/Formats/Vtt/VttWriter.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

const std::string SOURCE = "WEBVTT\nKind: captions\n\n"
                           "STYLE\n::cue { color: yellow; }\n\n"
                           "NOTE timings checked\n\n"
                           "intro\n00:00:01.000 --> 00:00:04.000 align:left size:35%\n"
                           "<v Roger>We are <00:00:02.000>in New York\n\n"
                           "00:04.000 --> 00:06.000\nTwo\nlines\n\n"
                           "00:00:06.000 -> 00:00:07.000\nBroken arrow\n\n"
                           "00:00:07.000 --> 00:00:08.000\nNo empty line after\n"
                           "00:00:08.000 --> 00:00:09.000 line:0\nLast\n";

TEST(VttFormat, ATranslationReplacesOnlyTheCueTexts) {
    test::ConsoleCapture console;
    const auto file = VttReader::items_of(SOURCE, "a.vtt");
    std::vector<std::string> texts;
    for (const auto& item : file->items()) {
        texts.push_back(item->source_text());
    }
    // A cue of two lines is one item with a line feed inside, and tags stay in the text. The block
    // with the broken arrow gives no item, and the unclosed cue ends before the next timing line.
    EXPECT_EQ(texts, (std::vector<std::string>{"<v Roger>We are <00:00:02.000>in New York",
                                               "Two\nlines", "No empty line after", "Last"}));
    EXPECT_EQ(file->items()[0]->get_extra("subtitle_time"),
              "00:00:01.000 --> 00:00:04.000 align:left size:35%");
    EXPECT_NE(console.text().find("a.vtt, line 17: broken timing line; kept as it is"),
              std::string::npos)
        << console.text();
    EXPECT_NE(console.text().find("a.vtt, line 22: the cue before this line is not closed"),
              std::string::npos)
        << console.text();
    // No translation is set yet, so the source has to come back exactly, the broken block and the
    // missing empty line included.
    EXPECT_EQ(VttWriter::translated_text(*file), SOURCE);

    const auto items = file->items();
    items[0]->set_translated_text("<v Roger>我们在<00:00:02.000>纽约");
    // An empty line would end the cue early and leave the rest outside it, so the writer has to
    // take it out: 两行 and 文字 end up on neighbouring lines.
    items[1]->set_translated_text("两行\n\n文字");
    items[3]->set_translated_text("最后");
    std::string expected = SOURCE;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"<v Roger>We are <00:00:02.000>in New York", "<v Roger>我们在<00:00:02.000>纽约"},
             {"Two\nlines", "两行\n文字"},
             {"Last", "最后"}}) {
        // Each text occurs once in the source, so the first match is the right one. If one were
        // missing, replace would throw on the position npos.
        expected.replace(expected.find(from), from.size(), to);
    }
    EXPECT_EQ(VttWriter::translated_text(*file), expected);
}

TEST(VttFormat, TimesWithOneToThreeFractionDigitsAndNoHoursAreTimingLines) {
    // The accepted lines show what may vary: one to three fraction digits, hours left out or with
    // three digits, and settings after the second time.
    const std::vector<std::pair<std::string, bool>> cases{
        {"00:02:04.08 --> 00:02:06.5", true},      {"02:04.080 --> 02:06.500 align:start", true},
        {"00:02:04.8 --> 00:02:06.500", true},     {"100:00:00.000 --> 100:00:01.000", true},
        {"00:02:04 --> 00:02:06.500", false},      // no fraction
        {"00:02:04. --> 00:02:06.500", false},     // a dot without digits
        {"00:02:04.0800 --> 00:02:06.500", false}, // four fraction digits
        {"00:02:04,080 --> 00:02:06,500", false},  // SubRip's comma
        {"0:02:04.080 --> 0:02:06.500", false},    // one-digit hours
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(VttReader::is_timing_line(line), expected) << line;
    }
}

TEST(VttFormat, ShortFractionsAreReadAndWrittenBackAsTheyWere) {
    test::ConsoleCapture console;
    const std::string source = "WEBVTT\n\n"
                               "00:02:04.08 --> 00:02:06.5\nFirst\n\n"
                               "02:06.50 --> 02:09.120 line:0\nSecond\n";
    const auto file = VttReader::items_of(source, "short.vtt");
    ASSERT_EQ(file->item_count(), 2u) << console.text();
    // A warning would name the file, so its absence shows that the short fractions were taken
    // without complaint.
    EXPECT_EQ(console.text().find("short.vtt"), std::string::npos) << console.text();
    file->items()[0]->set_translated_text("Premier");
    file->items()[1]->set_translated_text("Second");
    // The times are not padded: ".08" does not become ".080", and a time without hours gets none.
    EXPECT_EQ(VttWriter::translated_text(*file), "WEBVTT\n\n"
                                                 "00:02:04.08 --> 00:02:06.5\nPremier\n\n"
                                                 "02:06.50 --> 02:09.120 line:0\nSecond\n");
}

} // namespace
