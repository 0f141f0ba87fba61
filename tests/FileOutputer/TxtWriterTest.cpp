/*
 * Checks the exact text that the plain text writers produce. Items are built by hand with their
 * source, translation and line_break, handed to a writer together with a full target path, and the
 * written file is compared as a whole. The encoding test also goes through the stored settings and
 * the console, because the choice of encoding depends on the one and is reported on the other.
 */
#include "ModuleFolders/FileOutputer/TxtWriter.h"
#include "ModuleFolders/FileOutputer/MdWriter.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/TextFile.h"
#include "ModuleFolders/FileReader/TextCodec.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;

namespace {

// line_break is the number of blank lines that follow the item. An item without a translation
// keeps its initial status, and the writers then fall back to its source text.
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

// The encoding is only a label saying what the source was read as; the texts themselves stay
// UTF-8. Tests pass the result as *file_of(...), which is valid because the temporary pointer
// lives until the write call has returned.
CacheFilePtr file_of(std::vector<CacheItemPtr> items, const std::string& encoding = "utf-8") {
    auto file = std::make_shared<CacheFile>("a.txt");
    file->set_encoding(encoding);
    for (auto& i : items) {
        file->add_item(std::move(i));
    }
    return file;
}

struct TxtWriterTest : ::testing::Test {
    TxtWriterTest() {
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    ~TxtWriterTest() override {
        release_lirane_config();
        Base::set_config_store(nullptr);
    }
    void keep_original_encoding(bool keep) {
        auto config = Base::load_config();
        config[config_key::KEEP_ORIGINAL_ENCODING] = keep;
        Base::save_config(config);
        // Released after the save, so that whatever loads the config next starts from the stored
        // value; the test relies on this when it switches the setting while keeping one writer.
        release_lirane_config();
    }
    // Output roots stay unset because the tests give the writer complete target paths.
    WriterInitParams params(BilingualOrder order = BilingualOrder::TRANSLATION_FIRST) {
        WriterInitParams p;
        p.output_config.bilingual_config.enabled = true;
        p.output_config.bilingual_order = order;
        return p;
    }
    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
};

TEST_F(TxtWriterTest, TranslatedTextReproducesTheSourceLayout) {
    TxtWriter writer(params());
    const auto path = dir / "a_translated.txt";
    writer.write_translated_file(
        path,
        *file_of({item("", 1), item("A", 1, "甲"), item("  untranslated", 0), item("B", 2, "乙")}),
        {});
    // Each item gives its text, a newline and line_break further newlines: the empty item with 1
    // gives two newlines, "乙" with 2 ends in three. The leading spaces of the untranslated line
    // are kept.
    EXPECT_EQ(read_text_file(path), "\n\n甲\n\n  untranslated\n乙\n\n\n");

    // The path still holds the text from before, so an empty result also shows that a write
    // replaces the file.
    writer.write_translated_file(path, CacheFile("empty.txt"), {});
    EXPECT_EQ(read_text_file(path), "");
}

TEST_F(TxtWriterTest, BilingualCopyFollowsTheOrder) {
    const auto file = file_of({item("A", 1, "甲"), item("B", 0)});
    // The order is taken from the parameters a writer is built with, hence one writer for each
    // order.
    TxtWriter translation_first(params(BilingualOrder::TRANSLATION_FIRST));
    translation_first.write_bilingual_file(dir / "t.txt", *file, {});
    // The blank line of "A" comes after the pair, not between its two halves. "B" has no
    // translation, so its source stands in for it and appears twice.
    EXPECT_EQ(read_text_file(dir / "t.txt"), "甲\nA\n\nB\nB\n");
    TxtWriter source_first(params(BilingualOrder::SOURCE_FIRST));
    source_first.write_bilingual_file(dir / "s.txt", *file, {});
    EXPECT_EQ(read_text_file(dir / "s.txt"), "A\n甲\n\nB\nB\n");
}

TEST_F(TxtWriterTest, OriginalEncodingIsKeptOnlyWhenEveryTextFits) {
    TxtWriter writer(params());
    const auto path = dir / "a_translated.txt";

    keep_original_encoding(true);
    writer.write_translated_file(path, *file_of({item("A", 0, "猫である")}, "Shift_JIS"), {});
    // Compared with the encoded bytes, since the file is not UTF-8 in this case.
    EXPECT_EQ(read_text_file(path), encode_text("猫である\n", "Shift_JIS"));
    EXPECT_NE(console.text().find("使用编码: Shift_JIS -> Shift_JIS"), std::string::npos);

    // 这 has no Shift-JIS form: the whole file goes out as UTF-8.
    writer.write_translated_file(path, *file_of({item("A", 0, "这是猫")}, "Shift_JIS"), {});
    EXPECT_EQ(read_text_file(path), "这是猫\n");
    EXPECT_NE(console.text().find("使用编码: Shift_JIS -> utf-8"), std::string::npos);

    // Without the translated suffix in the name, always UTF-8 and quietly.
    console.clear();
    // The setting is still on here, so the file name alone makes the difference.
    writer.write_translated_file(dir / "a_done.txt", *file_of({item("A", 0, "猫")}, "Shift_JIS"),
                                 {});
    EXPECT_EQ(read_text_file(dir / "a_done.txt"), "猫\n");
    EXPECT_EQ(console.text(), "");

    keep_original_encoding(false);
    // Same name and encoding as in the first case; with the setting off the text goes out as UTF-8
    // although it would fit Shift-JIS.
    writer.write_translated_file(path, *file_of({item("A", 0, "猫")}, "Shift_JIS"), {});
    EXPECT_EQ(read_text_file(path), "猫\n");
}

TEST_F(TxtWriterTest, MarkdownIsWrittenAsPlainTextWithoutBilingualCopy) {
    MdWriter writer(params());
    // The parameters enable the bilingual output, so the refusal below comes from the writer
    // itself.
    EXPECT_TRUE(writer.can_write(TranslationMode::TRANSLATED));
    EXPECT_FALSE(writer.can_write(TranslationMode::BILINGUAL));
    writer.enter();
    writer.write_translated_file(dir / "a_translated.md",
                                 *file_of({item("# Title", 1, "# 标题"), item("Text", 0)}), {});
    writer.exit();
    // The heading's line_break of 1 gives the blank line, the same layout rule as for plain text.
    EXPECT_EQ(read_text_file(dir / "a_translated.md"), "# 标题\n\nText\n");
}

} // namespace
