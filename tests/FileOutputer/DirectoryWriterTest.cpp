/*
 * Checks how a project becomes files on disk: how output names and folders are derived, and what
 * stops a write. The naming tests call the pure functions directly, while the WriteTest cases
 * build a small project in memory, run it through FileOutputer into a temporary folder and read
 * the results back. Two kinds of failure are kept apart: a bad or colliding path is found before
 * the first file is written, whereas an error inside a writer leaves the files already finished in
 * place.
 */
#include "ModuleFolders/FileOutputer/DirectoryWriter.h"
#include "ModuleFolders/FileOutputer/BaseTranslatedWriter.h"
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileOutputer/WriterUtil.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "MemoryCredentialStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;
namespace fs = std::filesystem;

namespace {

// Gives each path one file with a single translated item. With line_break 0 that item comes out as
// one line, "你好\n", so the expected contents stay short. Paths are taken unchecked, which lets a
// test pass in ones that the outputer must refuse.
CacheProjectPtr txt_project(const std::vector<std::string>& storage_paths,
                            const std::string& type = "Txt") {
    auto project = std::make_shared<CacheProject>();
    project->set_project_type(type);
    for (const auto& path : storage_paths) {
        auto file = std::make_shared<CacheFile>(path);
        auto item = std::make_shared<CacheItem>(1, "Hello");
        item->set_translated_text("你好");
        item->set_extra("line_break", 0);
        file->add_item(item);
        project->add_file(file);
    }
    return project;
}

struct WriteTest : ::testing::Test {
    WriteTest() {
        // The members are built before this body runs, so dir and secrets are ready for the store;
        // the destructor takes the store away again while both still exist.
        Base::set_config_store(std::make_shared<ConfigStore>(dir / "config.json", secrets));
    }
    ~WriteTest() override { Base::set_config_store(nullptr); }
    test::TempDir dir;
    std::shared_ptr<test::MemoryCredentialStore> secrets =
        std::make_shared<test::MemoryCredentialStore>();
    test::ConsoleCapture console;
    // Each test gets its own outputer, so a writer registered in one test is unknown to the
    // others.
    FileOutputer outputer{builtin_writers()};
};

TEST(DirectoryWriter, SuffixGoesBeforeTheLastDotOfTheWholePath) {
    // "README" has no dot, so the suffix goes at the end. "a.b.txt" is split at its second dot,
    // giving "a.b_x.txt". In "v1.2/notes" the last dot belongs to the folder, so the suffix lands
    // there.
    const std::pair<const char*, const char*> cases[] = {
        {"sub/a.txt", "sub/a_x.txt"},
        {"README", "README_x"},
        {"v1.2/notes", "v1_x.2/notes"},
        {"a.b.txt", "a.b_x.txt"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(DirectoryWriter::with_file_suffix(path, "_x"), expected);
    }
}

OutputNaming builtin_naming(const std::string& project_type) {
    for (const auto& writer : builtin_writers()) {
        if (writer.project_type == project_type) {
            return writer.naming;
        }
    }
    // ADD_FAILURE() records the failure and carries on, as the fatal macros cannot be used in a
    // function that returns a value; the caller then goes on with a default naming.
    ADD_FAILURE() << "no built-in writer for " << project_type;
    return {};
}

TEST(FileOutputer, OutputSettingsFollowEachFormatsNaming) {
    const fs::path out = "/out";
    OutputSettings settings;
    settings.translated_suffix = "_t";
    settings.bilingual_suffix = "_b";
    settings.keep_original_encoding = true;

    const auto txt = FileOutputer::output_config_for(builtin_naming("Txt"), out, "/in", settings);
    EXPECT_EQ(txt.translated_config.name_suffix, "_t");
    EXPECT_EQ(*txt.translated_config.output_root, out);
    EXPECT_TRUE(txt.bilingual_config.enabled);
    EXPECT_EQ(txt.bilingual_config.name_suffix, "_b");
    // The bilingual copies get a folder of their own inside the output folder, so they keep the
    // sources' relative paths without mixing with the translations.
    EXPECT_EQ(*txt.bilingual_config.output_root, out / "bilingual_txt");
    EXPECT_EQ(txt.bilingual_order, BilingualOrder::TRANSLATION_FIRST);
    EXPECT_EQ(*txt.input_root, fs::path("/in"));
    EXPECT_TRUE(txt.keep_original_encoding);

    // Only the order is set here, so the suffix and the encoding flag below show the defaults that
    // from_settings() fills in.
    const auto md = FileOutputer::output_config_for(
        builtin_naming("Md"), out, "/in",
        OutputSettings::from_settings({{"bilingual_text_order", "source_first"}}));
    EXPECT_EQ(md.translated_config.name_suffix, "_translated");
    EXPECT_FALSE(md.bilingual_config.enabled);
    EXPECT_EQ(md.bilingual_order, BilingualOrder::SOURCE_FIRST);
    EXPECT_FALSE(md.keep_original_encoding);

    // Outputs that replace their sources in a game keep the sources' names.
    OutputNaming keeps_names;
    keeps_names.keeps_source_names = true;
    const auto kept = FileOutputer::output_config_for(keeps_names, out, "/in", settings);
    // The "_t" from the settings is ignored: a changed name would no longer take the source's
    // place.
    EXPECT_EQ(kept.translated_config.name_suffix, "");
    EXPECT_FALSE(kept.bilingual_config.enabled);

    // A writer that hands files on to other writers is given no input root.
    const auto delegating = FileOutputer::output_config_for(
        {.bilingual_folder = "bilingual_auto", .gets_input_root = false}, out, "/in", settings);
    EXPECT_EQ(*delegating.bilingual_config.output_root, out / "bilingual_auto");
    // An empty input_root is how such a writer is told apart; its output roots are still filled in
    // as usual.
    EXPECT_FALSE(delegating.input_root);
}

TEST_F(WriteTest, ProjectIsWrittenUnderTheOutputFolderPerKind) {
    const auto project = txt_project({"sub/a.txt", "b.txt"});
    // "sub/a.txt" becomes sub/a_translated.txt under the output folder and sub/a_bilingual.txt
    // under its bilingual_txt folder.
    outputer.output_translated_content(*project, dir / "out", dir / "in", OutputSettings{});
    EXPECT_EQ(read_text_file(dir / "out" / "sub" / "a_translated.txt"), "你好\n");
    EXPECT_EQ(read_text_file(dir / "out" / "b_translated.txt"), "你好\n");
    EXPECT_EQ(read_text_file(dir / "out" / "bilingual_txt" / "sub" / "a_bilingual.txt"),
              "你好\nHello\n")
        << "the translation first, as the settings have it by default";

    // No writer for the type: nothing is written and nothing fails.
    outputer.output_translated_content(*txt_project({"c.txt"}, "Unknown"), dir / "out2", dir / "in",
                                       OutputSettings{});
    // Not even the output folder is created for a type without a writer.
    EXPECT_FALSE(fs::exists(dir / "out2"));
}

TEST_F(WriteTest, StoragePathsMayNotLeaveTheOutputFolder) {
    // The second path goes down one folder and up two, so it ends one level above the output. An
    // absolute path would replace the output folder when joined to it, and an empty one names no
    // file.
    for (const char* path : {"../escape.txt", "sub/../../escape.txt", "/tmp/abs.txt", ""}) {
        // The good path stands first on purpose: if paths were checked one at a time while
        // writing, fine_translated.txt would exist by the time the bad one throws.
        const auto project = txt_project({"fine.txt", path});
        EXPECT_THROW(
            outputer.output_translated_content(*project, dir / "out", dir / "in", OutputSettings{}),
            std::invalid_argument)
            << path;
    }
    EXPECT_FALSE(fs::exists(dir / "out" / "fine_translated.txt"));
    EXPECT_FALSE(fs::exists(dir / "escape_translated.txt"));
}

TEST_F(WriteTest, AnOutputThatWouldReplaceASourceStopsTheWholeWrite) {
    // The input folder as the output folder: a.txt's output is named like the second source.
    for (const char* name : {"a.txt", "a_translated.txt"}) {
        test::write_file(dir / "in" / name, std::string("source ") + name);
    }
    const auto project = txt_project({"a.txt", "a_translated.txt"});
    EXPECT_THROW(
        outputer.output_translated_content(*project, dir / "in", dir / "in", OutputSettings{}),
        std::invalid_argument);
    // The source still has its own text, and the two checks below show that the harmless outputs
    // of the same project were held back as well.
    EXPECT_EQ(read_text_file(dir / "in" / "a_translated.txt"), "source a_translated.txt");
    EXPECT_FALSE(fs::exists(dir / "in" / "a_translated_translated.txt"));
    EXPECT_FALSE(fs::exists(dir / "in" / "bilingual_txt"));
}

// Fails on its second file, to see that the write stops and the lifetime still ends.
struct FailingWriter : BaseTranslatedWriter {
    // Has to equal the type given to the project in the test, since the outputer picks the writer
    // by it.
    static constexpr const char* PROJECT_TYPE = "Failing";
    // Static because the outputer makes the writer through its factory and the test holds no
    // instance. It is not reset, so the count of 1 below relies on a single write with this writer
    // in the process.
    static inline int exited = 0;
    explicit FailingWriter(const WriterInitParams& params)
        : BaseTranslationWriter(params.output_config) {}
    std::string get_project_type() const override { return PROJECT_TYPE; }
    void on_write_translated(const fs::path& output_path, const CacheFile& file,
                             const PreWriteMetadata&, const fs::path&) override {
        if (file.storage_path() == "2.txt") {
            throw std::runtime_error("disk full");
        }
        write_text_output(output_path, "ok", "utf-8");
    }
    void exit() override { ++exited; }
};

TEST_F(WriteTest, WriterErrorStopsTheWriteAndEndsTheLifetime) {
    outputer.register_writer(writer_factory<FailingWriter>());
    const auto project = txt_project({"1.txt", "2.txt", "3.txt"}, "Failing");
    EXPECT_THROW(
        outputer.output_translated_content(*project, dir / "out", dir / "in", OutputSettings{}),
        std::runtime_error);
    // exit() has run although the write ended in an exception.
    EXPECT_EQ(FailingWriter::exited, 1);
    // Files are written in the order they were added: the first stays on disk, the second throws
    // and the third is not reached.
    EXPECT_TRUE(fs::exists(dir / "out" / "1_translated.txt"));
    EXPECT_FALSE(fs::exists(dir / "out" / "3_translated.txt"));
}

} // namespace
