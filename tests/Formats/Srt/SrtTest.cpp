/*
 * Checks SubRip reading and writing mostly in memory: SrtReader::items_of turns a string into a
 * CacheFile, and SrtWriter::translated_text and bilingual_text turn that back into a string. The
 * translated form must repeat the input exactly wherever no translation was set, including
 * malformed parts, while the bilingual form is built anew with its own numbering.
 * append_non_empty_lines is tested alone for its trimming rules. The last two tests go through
 * real files, to check large outputs and the error for undecodable bytes.
 */
#include "ModuleFolders/Formats/Srt/SrtReader.h"
#include "ModuleFolders/Formats/Srt/SrtWriter.h"
#include "ModuleFolders/Formats/Srt/TimedTextLayout.h"

#include "Base/TextCodec.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

std::vector<std::string> texts_of(const CacheFile& file) {
    std::vector<std::string> texts;
    for (const auto& item : file.items()) {
        texts.push_back(item->source_text());
    }
    return texts;
}

// Sets the status together with the text, so the item looks like one a finished translation run
// has left. An index past the last item throws through at().
void translate(const CacheFile& file, std::size_t index, const std::string& translation) {
    const auto item = file.items().at(index);
    item->set_translated_text(translation);
    item->set_translation_status(TranslationStatus::TRANSLATED);
}

TEST(SrtFormat, ATranslationReplacesOnlyTheCueTexts) {
    test::ConsoleCapture console;
    const std::string source = "\xEF\xBB\xBF"
                               "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\an8}<i>Up here</i>\r\n\r\n"
                               "2\r\n00:00:02,500 --> 00:00:04,000 X1:10 X2:20\r\n"
                               "- Who?  \r\n- You.\r\n\r\n"
                               " 5 \r\n00:00:05,000 --> 00:00:06,000\r\nLast\r\n";
    const auto file = SrtReader::items_of(source, "a.srt");
    // The item text is a cleaned form: CR LF becomes "\n" and the two spaces after "- Who?" are
    // gone.
    ASSERT_EQ(texts_of(*file),
              (std::vector<std::string>{"{\\an8}<i>Up here</i>", "- Who?\n- You.", "Last"}));
    const auto second = file->items()[1];
    EXPECT_EQ(second->get_extra("subtitle_number"), "2");
    EXPECT_EQ(second->get_extra("subtitle_time"), "00:00:02,500 --> 00:00:04,000 X1:10 X2:20");
    // With no translation set, the spaces dropped from the item text and the padded number " 5 "
    // must still come back, so output cannot be rebuilt from the item texts alone.
    EXPECT_EQ(SrtWriter::translated_text(*file), source);

    // The translation's lines take the file's line breaks; an empty line would end the cue.
    translate(*file, 0, "{\\an8}<i>在上面</i>");
    // The padding and the empty middle line disappear on writing, giving two lines joined by CR
    // LF. The second cue is left untranslated and keeps its trailing spaces.
    translate(*file, 2, "  最后\n\n一句  ");
    EXPECT_EQ(SrtWriter::translated_text(*file),
              "\xEF\xBB\xBF"
              "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\an8}<i>在上面</i>\r\n\r\n"
              "2\r\n00:00:02,500 --> 00:00:04,000 X1:10 X2:20\r\n- Who?  \r\n- You.\r\n\r\n"
              " 5 \r\n00:00:05,000 --> 00:00:06,000\r\n最后\r\n一句\r\n");
}

TEST(SrtFormat, BrokenCuesAreKeptAsTheyWereAndNamedByLine) {
    // `texts` holds the cues that must still be found, and its first entry is the one that gets
    // translated below, so it may not be empty.
    struct Case {
        const char* name;
        std::string source;
        std::vector<std::string> texts;
        std::string warning; // empty: none
    };
    const Case cases[] = {
        {"broken time line",
         "1\n00:00:01,000 -> 00:00:02,000\nKept\n\n2\n00:00:03,000 --> 00:00:04,000\nRead\n",
         {"Read"},
         "a.srt, line 1: cue 1 has a broken time line; kept as it is"},
        {"number without a time line at the end",
         "1\n00:00:01,000 --> 00:00:02,000\nRead\n\n2\n",
         {"Read"},
         "a.srt, line 5: cue number without a time line"},
        {"text outside any cue",
         "Subtitles by someone\n\n1\n00:00:01,000 --> 00:00:02,000\nRead\n",
         {"Read"},
         "a.srt, line 1: text outside any cue"},
        {"cue running into the next",
         "1\n00:00:01,000 --> 00:00:02,000\nOne\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n",
         {"One", "Two"},
         "a.srt, line 4: the cue before this line is not closed by an empty line"},
        {"time line without a number, number in the text, empty cue",
         "00:00:01,000 --> 00:00:02,000\nIn 1984\n1984\n\n3\n00:00:03,000 --> 00:00:04,000\n\n",
         {"In 1984\n1984"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the warnings of earlier cases out of the check for an
        // empty console.
        test::ConsoleCapture console;
        const auto file = SrtReader::items_of(c.source, "a.srt");
        EXPECT_EQ(texts_of(*file), c.texts);
        if (c.warning.empty()) {
            EXPECT_EQ(console.text(), "");
        } else {
            EXPECT_NE(console.text().find(c.warning), std::string::npos) << console.text();
        }
        // Nothing is translated yet at this point, so even the broken parts must come back exactly
        // as they were.
        EXPECT_EQ(SrtWriter::translated_text(*file), c.source);
        translate(*file, 0, "译文");
        std::string expected = c.source;
        // find() takes the first match, which works because the first cue's text does not occur
        // earlier in any of these sources.
        expected.replace(expected.find(c.texts[0]), c.texts[0].size(), "译文");
        EXPECT_EQ(SrtWriter::translated_text(*file), expected);
    }
}

TEST(SrtFormat, TheBilingualCopyGivesEachTranslatedCueTwiceRenumbered) {
    // The source numbers 7, 9 and 9 have a gap and a duplicate, so copying them would show. The
    // output counts 1 to 5 instead.
    const auto file = SrtReader::items_of("7\n00:00:01,000 --> 00:00:02,000\nOne\nline\n\n"
                                          "9\n00:00:03,000 --> 00:00:04,000\nTwo\n\n"
                                          "9\n00:00:05,000 --> 00:00:06,000\nThree\n",
                                          "a.srt");
    translate(*file, 0, "一\n行");
    translate(*file, 2, "三");
    // Cues one and three appear twice with the same times, source first; the untranslated "Two"
    // appears once. Empty lines stand only between cues, so nothing follows the last text.
    EXPECT_EQ(SrtWriter::bilingual_text(*file), "1\n00:00:01,000 --> 00:00:02,000\nOne\nline\n\n"
                                                "2\n00:00:01,000 --> 00:00:02,000\n一\n行\n\n"
                                                "3\n00:00:03,000 --> 00:00:04,000\nTwo\n\n"
                                                "4\n00:00:05,000 --> 00:00:06,000\nThree\n\n"
                                                "5\n00:00:05,000 --> 00:00:06,000\n三");
}

TEST(SrtFormat, CueTextsAreWrittenAsTheirTrimmedNonEmptyLinesWhateverTheLineBreaks) {
    struct Case {
        const char* name;
        std::string text;
        std::string written; // lines joined with "|"
    };
    // The multi-byte case guards against trimming by single bytes: "。" is E3 80 82 in UTF-8 and
    // shares its first two bytes with the ideographic space, E3 80 80, which must be trimmed.
    const Case cases[] = {
        {"plain lines", "One\nTwo", "One|Two"},
        {"padded lines", " One \n\tTwo\t", "One|Two"},
        {"CR LF breaks", "One\r\nTwo\r\n", "One|Two"},
        {"CR breaks", "One\rTwo", "One|Two"},
        {"empty and blank lines dropped", "\nOne\n\n \n\u3000\nTwo\n", "One|Two"},
        {"Unicode spaces at the ends", "\u3000全角\u3000\n\u00a0nbsp\u2009", "全角|nbsp"},
        {"multi-byte content at the ends", "「引用」。\n？", "「引用」。|？"},
        {"separators Python strips", "One\x1f\n\x1cTwo", "One|Two"},
        {"DEL is content", "One\x7f", "One\x7f"},
        {"nothing", "", ""},
        {"only line breaks", "\n\r\n\r", ""},
    };
    for (const auto& c : cases) {
        // The leading "<" shows that the function appends to what is there and puts no separator
        // before the first line; text without content leaves just "<".
        std::string out = "<";
        append_non_empty_lines(out, c.text, "|");
        EXPECT_EQ(out, "<" + c.written) << c.name;
    }
}

TEST(SrtFormat, AWrittenFileHoldsTheWholeTextEvenWhenWrittenInManyPieces) {
    std::string source;
    // A cue with a four-digit number takes 56 bytes here and its translation 63, so the bilingual
    // copy reaches about 714,000 bytes, above the 524,288 checked below. Source cues alone would
    // stay near 336,000.
    for (int i = 1; i <= 6000; ++i) {
        source += std::to_string(i) + "\n00:00:01,000 --> 00:00:02,000\nLine " + std::to_string(i) +
                  "\n第二行\n\n";
    }
    const auto file = SrtReader::items_of(source, "a.srt");
    for (const auto& item : file->items()) {
        item->set_translated_text("译文 " + item->source_text());
    }
    test::TempDir dir;
    SrtWriter writer({});
    writer.write_translated_file(dir / "translated.srt", *file, dir / "a.srt");
    writer.write_bilingual_file(dir / "bilingual.srt", *file, dir / "a.srt");
    EXPECT_EQ(read_text_file(dir / "translated.srt"), SrtWriter::translated_text(*file));
    const std::string bilingual = SrtWriter::bilingual_text(*file);
    EXPECT_GT(bilingual.size(), 512U << 10); // several pieces
    EXPECT_EQ(read_text_file(dir / "bilingual.srt"), bilingual);
}

TEST(SrtFormat, AnUndecodableFileIsRefusedNamingTheLine) {
    test::TempDir dir;
    const auto path = dir / "bad.srt";
    // FF never occurs in UTF-8, and it stands on the third line, which the message must name.
    write_file_atomically(path, "1\n00:00:01,000 --> 00:00:02,000\nbad \xFF byte\n");
    SrtReader reader({});
    // EXPECT_THROW would check only the type; the catch is needed to look at the path and line in
    // the message.
    try {
        reader.on_read_source(path, PreReadMetadata{"utf-8"});
        FAIL() << "an undecodable file was read";
    } catch (const TextCodecError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string() + ", line 3:"), std::string::npos)
            << error.what();
    }
}

} // namespace
