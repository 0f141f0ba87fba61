/*
 * Builds cache files in memory, writes them and compares the text on disk. An item is written as
 * its text, a line end and then as many blank lines as its line_break says, which restores the
 * layout the reader took apart. The encoding tests show what has to come together before a file
 * leaves in its source encoding: the setting, the translated suffix in the file name, and texts
 * that the encoding can hold.
 */
#include "ModuleFolders/Formats/Txt/TxtWriter.h"
#include "ModuleFolders/Formats/Md/MdWriter.h"

#include "Base/Base.h"
#include "Base/TextCodec.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// Without a translation the item keeps the status it was made with, which the tests use for
// untranslated lines.
CacheItemPtr item(const std::string& source, std::int64_t line_break,
                  const std::string& translation = "") {
    auto result = std::make_shared<CacheItem>(0, source);
    result->set_extra("line_break", line_break);
    if (!translation.empty()) {
        result->set_translated_text(translation);
        result->set_translation_status(TranslationStatus::TRANSLATED);
    }
    return result;
}

CacheFilePtr file_of(std::vector<CacheItemPtr> items, const std::string& encoding = "utf-8") {
    auto file = std::make_shared<CacheFile>("a.txt");
    // This is the encoding recorded for the source file. The strings in the items are UTF-8
    // whatever it says.
    file->set_encoding(encoding);
    for (auto& i : items) {
        file->add_item(std::move(i));
    }
    return file;
}

struct TxtWriterTest : ::testing::Test {
    static WriterInitParams params(BilingualOrder order = BilingualOrder::TRANSLATION_FIRST,
                                   bool keep_original_encoding = false) {
        WriterInitParams p;
        // Switched on for every test, so a writer that makes no bilingual copy does so by its own
        // nature and not because of the settings.
        p.output_config.bilingual_config.enabled = true;
        p.output_config.bilingual_order = order;
        p.output_config.keep_original_encoding = keep_original_encoding;
        return p;
    }
    test::TempDir dir;
    test::ConsoleCapture console;
};

TEST_F(TxtWriterTest, TranslatedTextReproducesTheSourceLayout) {
    TxtWriter writer(params());
    const auto path = dir / "a_translated.txt";
    writer.write_translated_file(
        path,
        *file_of({item("", 1), item("A", 1, "甲"), item("  untranslated", 0), item("B", 2, "乙")}),
        {});
    // The empty item gives "\n\n", its own line end and one blank line. 甲 is followed by one blank
    // line, 乙 by two. The untranslated item appears as its source, with the indentation kept.
    EXPECT_EQ(read_text_file(path), "\n\n甲\n\n  untranslated\n乙\n\n\n");

    // A file without items is still created, with nothing in it.
    writer.write_translated_file(path, CacheFile("empty.txt"), {});
    EXPECT_EQ(read_text_file(path), "");
}

TEST_F(TxtWriterTest, BilingualCopyFollowsTheOrder) {
    const auto file = file_of({item("A", 1, "甲"), item("B", 0)});
    TxtWriter translation_first(params(BilingualOrder::TRANSLATION_FIRST));
    translation_first.write_bilingual_file(dir / "t.txt", *file, {});
    // The blank lines come once, after the pair, and not after each half. An untranslated item
    // fills both places with its source, hence B twice.
    EXPECT_EQ(read_text_file(dir / "t.txt"), "甲\nA\n\nB\nB\n");
    TxtWriter source_first(params(BilingualOrder::SOURCE_FIRST));
    source_first.write_bilingual_file(dir / "s.txt", *file, {});
    EXPECT_EQ(read_text_file(dir / "s.txt"), "A\n甲\n\nB\nB\n");
}

TEST_F(TxtWriterTest, OriginalEncodingIsKeptOnlyWhenEveryTextFits) {
    TxtWriter writer(params(BilingualOrder::TRANSLATION_FIRST, true));
    const auto path = dir / "a_translated.txt";

    writer.write_translated_file(path, *file_of({item("A", 0, "猫である")}, "Shift_JIS"), {});
    // The expected text is encoded here too, as the file holds Shift-JIS bytes and not UTF-8.
    EXPECT_EQ(read_text_file(path), encode_text("猫である\n", "Shift_JIS"));
    EXPECT_NE(console.text().find("使用编码: Shift_JIS -> Shift_JIS"), std::string::npos);

    // 这 has no Shift-JIS form: the whole file goes out as UTF-8.
    writer.write_translated_file(path, *file_of({item("A", 0, "这是猫")}, "Shift_JIS"), {});
    EXPECT_EQ(read_text_file(path), "这是猫\n");
    EXPECT_NE(console.text().find("使用编码: Shift_JIS -> utf-8"), std::string::npos);

    // Without the translated suffix in the name, always UTF-8 and quietly.
    console.clear();
    writer.write_translated_file(dir / "a_done.txt", *file_of({item("A", 0, "猫")}, "Shift_JIS"),
                                 {});
    EXPECT_EQ(read_text_file(dir / "a_done.txt"), "猫\n");
    // The console was cleared before this write, so the notices of the two earlier ones do not
    // count.
    EXPECT_EQ(console.text(), "");

    // The default parameters do not ask for the original encoding. The name has the suffix and 猫
    // would fit into Shift-JIS, but the file is UTF-8 all the same.
    TxtWriter utf8_writer(params());
    utf8_writer.write_translated_file(path, *file_of({item("A", 0, "猫")}, "Shift_JIS"), {});
    EXPECT_EQ(read_text_file(path), "猫\n");
}

TEST_F(TxtWriterTest, TheConfiguredTranslatedSuffixDecidesWhetherTheEncodingIsKept) {
    auto settings = params(BilingualOrder::TRANSLATION_FIRST, true);
    settings.output_config.translated_config.name_suffix = "_ja";
    TxtWriter writer(settings);
    writer.write_translated_file(dir / "a_ja.txt", *file_of({item("A", 0, "猫")}, "Shift_JIS"), {});
    EXPECT_EQ(read_text_file(dir / "a_ja.txt"), encode_text("猫\n", "Shift_JIS"));
    // With "_ja" configured, "_translated" is a name like any other. The file becomes UTF-8
    // although the setting is on and the text would fit.
    writer.write_translated_file(dir / "a_translated.txt",
                                 *file_of({item("A", 0, "猫")}, "Shift_JIS"), {});
    EXPECT_EQ(read_text_file(dir / "a_translated.txt"), "猫\n");
}

TEST_F(TxtWriterTest, MarkdownIsWrittenAsPlainTextWithoutBilingualCopy) {
    MdWriter writer(params());
    EXPECT_TRUE(writer.can_write(TranslationMode::TRANSLATED));
    EXPECT_FALSE(writer.can_write(TranslationMode::BILINGUAL));
    writer.enter();
    writer.write_translated_file(dir / "a_translated.md",
                                 *file_of({item("# Title", 1, "# 标题"), item("Text", 0)}), {});
    writer.exit();
    // The layout follows the rule for plain text: one blank line after the title, none after the
    // last line.
    EXPECT_EQ(read_text_file(dir / "a_translated.md"), "# 标题\n\nText\n");
}

} // namespace
