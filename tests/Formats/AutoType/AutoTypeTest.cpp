/*
 * Checks the automatic project type, under which a folder of mixed files is read file by file,
 * each with the reader that suits it, and written back in the same format. One test makes the
 * whole trip through FileReader and FileOutputer, and another has two readers share an extension
 * and tell their files apart by content. The last feeds sets of reader factories to
 * verify_reader_factories, which throws when two of them would compete. The automatic format is
 * built from a list of other formats, so those must exist before it.
 */
#include "Toy/ToyFormat.h"

#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/AutoType/AutoTypeFormat.h"
#include "ModuleFolders/Formats/AutoType/ReaderAmbiguity.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>

using namespace lirane;
namespace fs = std::filesystem;

namespace {

// A map keyed by path makes the comparison independent of the order in which files were read. The
// value is the type of the single file, which differs from the project's own type "AutoType".
std::map<std::string, std::string> types_by_path(const CacheProject& project) {
    std::map<std::string, std::string> types;
    for (const auto& file : project.files()) {
        types[file->storage_path()] = file->file_project_type();
    }
    return types;
}

// Readers of ".json" files that take the whole text as one item; two of them tell their
// files apart by content, two keep the default content test (the extension).
struct WholeTextReader : BaseSourceReader {
    explicit WholeTextReader(const ReaderInitParams& params)
        : BaseSourceReader(params.input_config) {}
    std::string support_file() const override { return "json"; }
    CacheFilePtr on_read_source(const fs::path& path, const PreReadMetadata& metadata) override {
        auto file = std::make_shared<CacheFile>();
        file->add_item(std::make_shared<CacheItem>(0, read_text(path, metadata)));
        return file;
    }
};
// Compares only the first character and skips no leading blanks. The text "42" begins with '4' and
// so matches neither bracket, and an empty file gives false.
bool starts_with(const fs::path& path, char first) {
    const std::string text = read_text_file(path);
    return !text.empty() && text[0] == first;
}
struct ObjectJsonReader : WholeTextReader {
    static constexpr const char* PROJECT_TYPE = "ObjectJson";
    static constexpr const char* EXTENSION = "json";
    using WholeTextReader::WholeTextReader;
    std::string get_project_type() const override { return PROJECT_TYPE; }
    bool can_read_by_content(const fs::path& path) override { return starts_with(path, '{'); }
};
struct ListJsonReader : WholeTextReader {
    static constexpr const char* PROJECT_TYPE = "ListJson";
    static constexpr const char* EXTENSION = "json";
    using WholeTextReader::WholeTextReader;
    std::string get_project_type() const override { return PROJECT_TYPE; }
    bool can_read_by_content(const fs::path& path) override { return starts_with(path, '['); }
};
struct PlainJsonReader : WholeTextReader {
    static constexpr const char* PROJECT_TYPE = "PlainJson";
    static constexpr const char* EXTENSION = "json";
    using WholeTextReader::WholeTextReader;
    std::string get_project_type() const override { return PROJECT_TYPE; }
};
// Takes over the extension and the default content test from its parent and changes only the type
// name, so the two would claim the same files.
struct OtherPlainJsonReader : PlainJsonReader {
    static constexpr const char* PROJECT_TYPE = "OtherPlainJson";
    using PlainJsonReader::PlainJsonReader;
    std::string get_project_type() const override { return PROJECT_TYPE; }
};

// GoogleTest builds a new fixture object for each test, so tests share neither the folder object
// nor the console capture.
struct AutoTypeTest : ::testing::Test {
    test::TempDir dir;
    test::ConsoleCapture console;
};

TEST_F(AutoTypeTest, AMixedFolderIsReadAndWrittenFileByFileInEachFilesFormat) {
    std::vector<FileFormat> formats;
    for (const auto& format : builtin_formats()) {
        // A built-in automatic format is left out here because one is added below; otherwise the
        // type would be in the list twice.
        if (format.reader.project_type != "AutoType") {
            formats.push_back(format);
        }
    }
    formats.push_back(test::toy_format());
    // The argument is evaluated before the push, so the automatic format is given the toy format
    // but not itself. Before "::" the compiler ignores the local variable, so the function comes
    // from the namespace and the argument is the vector.
    formats.push_back(formats::autotype(formats));
    const FileReader reader(readers_of(formats));
    const FileOutputer outputer(writers_of(formats));
    // Added last, the automatic type is still expected at the front of the supported types.
    EXPECT_EQ(reader.get_support_project_types().front(), "AutoType");

    test::write_file(dir / "in" / "a.txt", "Hello there, this is a line of text.\n");
    test::write_file(dir / "in" / "b.md", "# A title for the page\n\n```\ncode stays\n```\n");
    test::write_file(dir / "in" / "c.log", "Not opened: no reader has this extension.\n");
    test::write_file(dir / "in" / "sub" / "d.toy", "greeting=Some words to translate here\n");
    const auto project = reader.read_files("AutoType", dir / "in", "");
    ASSERT_TRUE(project);
    EXPECT_EQ(project->project_type(), "AutoType");
    EXPECT_EQ(types_by_path(*project),
              (std::map<std::string, std::string>{
                  {"a.txt", "Txt"}, {"b.md", "Md"}, {"sub/d.toy", "Toy"}}));

    for (const auto& file : project->files()) {
        for (const auto& item : file->items()) {
            // Excluded items stay without a translation. In the output expected for b.md the title
            // gets "T " in front, while the fenced code comes back as it was.
            if (item->translation_status() != TranslationStatus::EXCLUDED) {
                item->set_translated_text("T " + item->source_text());
            }
        }
    }
    outputer.output_translated_content(*project, dir / "out", dir / "in", OutputSettings{});
    const fs::path out = dir / "out";
    EXPECT_EQ(read_text_file(out / "a_translated.txt"), "T Hello there, this is a line of text.\n");
    EXPECT_EQ(read_text_file(out / "b_translated.md"),
              "T # A title for the page\n\n```\ncode stays\n```\n");
    // The subfolder is kept and the suffix goes before the extension, so sub/d.toy becomes
    // sub/d_translated.toy. The key "greeting=" stays outside the translated text.
    EXPECT_EQ(read_text_file(out / "sub" / "d_translated.toy"),
              "greeting=T Some words to translate here\n");
    // Bilingual copies of the formats that have them, all in one folder.
    EXPECT_TRUE(fs::exists(out / "bilingual_auto" / "a_bilingual.txt"));
    EXPECT_TRUE(fs::exists(out / "bilingual_auto" / "sub" / "d_bilingual.toy"));
    EXPECT_FALSE(fs::exists(out / "bilingual_auto" / "b_bilingual.md"));
}

TEST_F(AutoTypeTest, FilesSharingAnExtensionGoToTheFirstReaderWhoseContentTestAccepts) {
    const std::vector<ReaderFactory> readers{reader_factory<ObjectJsonReader>(),
                                             reader_factory<ListJsonReader>()};
    // The toy writer only fills the writer half of each format, as this test writes nothing.
    const FileFormat automatic = formats::autotype(
        {{readers[0], test::toy_format().writer}, {readers[1], test::toy_format().writer}});
    FileReader reader(readers);
    reader.register_reader(automatic.reader);

    // The first reader accepts object.json for its '{'. It refuses list.json, which starts with
    // '[' and goes on to the second reader, and both refuse number.json.
    test::write_file(dir / "in" / "object.json", R"({"a": "An object of texts"})");
    test::write_file(dir / "in" / "list.json", R"(["A list of texts"])");
    test::write_file(dir / "in" / "number.json", "42");
    const auto project = reader.read_files("AutoType", dir / "in", "");
    ASSERT_TRUE(project);
    EXPECT_EQ(types_by_path(*project),
              (std::map<std::string, std::string>{{"list.json", "ListJson"},
                                                  {"object.json", "ObjectJson"}}))
        << "a file no reader accepts is skipped without failing the read";
}

TEST(ReaderAmbiguity, ReadersThatWouldClaimTheSameFilesAreRefusedTogether) {
    EXPECT_NO_THROW(verify_reader_factories(builtin_readers()));
    EXPECT_NO_THROW(verify_reader_factories({reader_factory<ObjectJsonReader>(),
                                             reader_factory<ListJsonReader>(),
                                             reader_factory<PlainJsonReader>()}))
        << "one reader may rely on the extension alone";
    try {
        // ObjectJson stands between the two readers that clash, so the message has to pick out the
        // pair and not just name neighbours.
        verify_reader_factories({reader_factory<PlainJsonReader>(),
                                 reader_factory<ObjectJsonReader>(),
                                 reader_factory<OtherPlainJsonReader>()});
        FAIL() << "two readers with the default content test for one extension pass";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("存在歧义"), std::string::npos);
        // The newline right after the second name shows that the list of clashing readers ends
        // there.
        EXPECT_NE(std::string(failure.what()).find("PlainJson, OtherPlainJson\n"),
                  std::string::npos);
        // Neither of the clashing names contains "ObjectJson", so this search can only hit the
        // reader that has its own content test.
        EXPECT_EQ(std::string(failure.what()).find("ObjectJson"), std::string::npos);
    }
}

} // namespace
