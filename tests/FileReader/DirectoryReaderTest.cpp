/*
 * Checks the way from an input folder to a numbered, language-tagged project. FileReader picks a
 * reader by project type, the directory walk filters and orders the files, and the items are then
 * identified, numbered and summed up per file. Most tests write a small tree into a temporary
 * folder and compare the resulting project, while a probe reader makes the reader's lifetime
 * visible. Large inputs are identified on several threads, and the result is held against a pass
 * on one thread.
 */
#include "ModuleFolders/FileReader/DirectoryReader.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/FileReader/LanguageDetector.h"
#include "ModuleFolders/FileReader/ReaderUtil.h"
#include "ModuleFolders/FileReader/WildcardMatch.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "Base/TextFile.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "ModuleFolders/Formats/Txt/TxtReader.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "FileReader";

// Keeps the project's own file order, so comparing the list checks the order of the walk as well
// as its selection.
std::vector<std::string> storage_paths(const CacheProject& project) {
    std::vector<std::string> paths;
    for (const auto& file : project.files()) {
        paths.push_back(file->storage_path());
    }
    return paths;
}

struct ReadTest : ::testing::Test {
    test::TempDir dir;
    test::ConsoleCapture console;
    FileReader file_reader{builtin_readers()};
};

TEST(WildcardMatch, ShellPatternsOverWholeNames) {
    struct Case {
        const char* pattern;
        const char* text;
        // Expected result under NameRules::EXACT; the field after it is the one for
        // FOLD_CASE_AND_SEPARATORS.
        bool exact;
        bool folded;
    };
    // A star also crosses "/", so "*.log" finds deep/er/a.log. "?" stands for one character and
    // not one byte, as "あ" takes three in UTF-8. A "]" right after "[" is a member of the set, and
    // a "[" that is not closed stands for itself.
    const Case cases[] = {
        {"*.log", "a.log", true, true},
        {"*.log", "deep/er/a.log", true, true},
        {"*.log", "a.LOG", false, true},
        {"aaa/*", "aaa/b/c.txt", true, true},
        {"aaa/*", "aaa\\b.txt", false, true},
        {"?.txt", "あ.txt", true, true},
        {"[ab]*.txt", "b1.txt", true, true},
        {"[!ab]*.txt", "b1.txt", false, false},
        {"[a-c]x", "bx", true, true},
        {"[]]x", "]x", true, true},
        {"[x", "[x", true, true},
        {"a*b*c", "a--b--b--c", true, true},
        {"a*b", "a--b--c", false, false},
        {" *.md", "a.md", false, false},
    };
    // The pattern has to cover the whole text: "a*b" fails on "a--b--c" because of the rest after
    // the "b". Spaces count too, so " *.md" does not find "a.md".
    for (const auto& c : cases) {
        EXPECT_EQ(wildcard_match(c.pattern, c.text, NameRules::EXACT), c.exact)
            << c.pattern << " " << c.text;
        EXPECT_EQ(wildcard_match(c.pattern, c.text, NameRules::FOLD_CASE_AND_SEPARATORS), c.folded)
            << c.pattern << " " << c.text;
    }
}

TEST_F(ReadTest, FolderIsWalkedFilteredNumberedAndNamed) {
    // Gives two items, not three: the blank line does not become an item of its own, and "12345"
    // is the second one.
    test::write_file(dir / "in" / "chapter_one.txt", "Hello there, how are you today?\n\n12345\n");
    test::write_file(dir / "in" / "sub" / "b.txt", "今日はとても良い天気ですね。\n");
    test::write_file(dir / "in" / "sub" / "deeper" / "c.txt",
                     "我们明天一起去图书馆学习，然后在学校附近吃饭。\n");
    test::write_file(dir / "in" / "skip.log", "not read\n");
    test::write_file(dir / "in" / "UPPER.TXT", "extensions compare exactly\n");
    // Has the right extension but no content, and is missing from the list of read files below.
    test::write_file(dir / "in" / "empty.txt", "");
    test::write_file(dir / "in" / "aaa" / "dropped.txt", "dropped by a path rule\n");
    test::write_file(dir / "in" / "notes.txt", "dropped by a name rule\n");

    const auto project = file_reader.read_files("Txt", dir / "in", "notes.*,aaa/*, *.md");
    ASSERT_TRUE(project);
    EXPECT_EQ(project->project_type(), "Txt");
    // Own files before sub-folders, each sub-folder completely before the next.
    EXPECT_EQ(storage_paths(*project),
              (std::vector<std::string>{"chapter_one.txt", "sub/b.txt", "sub/deeper/c.txt"}));
    // Each name is cut to its first five characters without the extension, so chapter_one.txt
    // gives "chapt", and the parts are joined by "&&".
    EXPECT_EQ(project->project_name(), "chapt&&b&&c");

    std::vector<std::int64_t> indexes;
    project->items_iter([&](const auto&, const auto& item) {
        indexes.push_back(item->text_index());
        EXPECT_EQ(item->model(), "none");
    });
    // Numbers start at 1 and run on across files: two items from chapter_one.txt, then one each
    // from b.txt and c.txt.
    EXPECT_EQ(indexes, (std::vector<std::int64_t>{1, 2, 3, 4}));

    const auto first = project->get_file("chapter_one.txt");
    EXPECT_EQ(first->file_project_type(), "Txt");
    // This is "12345": a line without words stays in the file but is excluded from translation.
    EXPECT_EQ(first->items()[1]->translation_status(), TranslationStatus::EXCLUDED);
    EXPECT_EQ(first->language_stats()[0].code, "en");
    EXPECT_EQ(project->get_file("sub/b.txt")->language_stats()[0].code, "ja");
    EXPECT_EQ(project->get_file("sub/deeper/c.txt")->language_stats()[0].code, "zh");
}

TEST_F(ReadTest, SingleFileInputAndProjectNames) {
    // With a single file the name is not cut to five characters, and only the last extension goes,
    // which leaves "novel.part".
    test::write_file(dir / "novel.part.txt", "It was a dark and stormy night.\n");
    const auto project = file_reader.read_files("Txt", dir / "novel.part.txt", "");
    EXPECT_EQ(storage_paths(*project), std::vector<std::string>{"novel.part.txt"});
    EXPECT_EQ(project->project_name(), "novel.part");

    EXPECT_EQ(DirectoryReader::project_name_of({}), "EmptyProject");
    // At most four names are used, so "e" is left out. The folder "a/" is dropped, and the cut
    // after five counts characters, not bytes.
    EXPECT_EQ(DirectoryReader::project_name_of({"a/一二三四五六.txt", "b.txt", "c.md", "d", "e"}),
              "一二三四五&&b&&c&&d");
}

TEST_F(ReadTest, SourceEncodingIsDetectedAndKept) {
    // Copied as bytes from the test data, since the text must not pass through UTF-8 on its way to
    // the reader.
    fs::copy_file(DATA / "shift_jis.txt", dir / "sjis.txt");
    const auto project = file_reader.read_files("Txt", dir.path(), "");
    const auto file = project->get_file("sjis.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->encoding(), "SHIFT_JIS");
    EXPECT_EQ(file->items()[0]->source_text(), "吾輩は猫である。名前はまだ無い。");
}

TEST_F(ReadTest, BadInputGivesClearErrorsOrAnEmptyProject) {
    // A missing path gives a project without files and a console message, not null and not an
    // exception; callers have to look at the file count.
    const auto missing = file_reader.read_files("Txt", dir / "nowhere", "");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->file_count(), 0u);
    EXPECT_EQ(missing->project_name(), "EmptyProject");
    EXPECT_NE(console.text().find("does not exist or is not a file/directory"), std::string::npos);

    test::write_file(dir / "in" / "a.md", "Fine line\n");
    // One undecodable file fails the read of the whole folder, even though a.md beside it is fine.
    fs::copy_file(DATA / "broken.md", dir / "in" / "broken.md");
    try {
        file_reader.read_files("Md", dir / "in", "");
        FAIL() << "expected a failure";
    } catch (const std::exception& e) {
        // The message has to name the file and the position, as that is what lets a user find the
        // bad bytes in a large folder.
        EXPECT_NE(std::string(e.what()).find("broken.md: not valid utf-8 at byte offset 9"),
                  std::string::npos)
            << e.what();
    }

    // Unlike a missing path, an unknown type gives null, so the result has to be checked before
    // use.
    EXPECT_EQ(file_reader.read_files("NoSuchType", dir / "in", ""), nullptr);
}

// Counts its lifetime and fails on request, to see that the walk always ends it.
struct ProbeReader : BaseSourceReader {
    static constexpr const char* PROJECT_TYPE = "Probe";
    // Static because the registry creates the readers and the test holds none of them. The counts
    // are not reset, so the test below expects 1 after its first read and 2 after its second.
    static inline int entered = 0;
    static inline int exited = 0;
    explicit ProbeReader(const ReaderInitParams& params) : BaseSourceReader(params.input_config) {}
    std::string get_project_type() const override { return PROJECT_TYPE; }
    // The extension is given without its dot.
    std::string support_file() const override { return "probe"; }
    // A rule of the reader's own, applied even when the caller passes no exclusions.
    std::vector<std::string> exclude_rules() const override { return {"tmp_cache/*"}; }
    CacheFilePtr on_read_source(const fs::path& path, const PreReadMetadata&) override {
        if (path.filename() == "fail.probe") {
            // Thrown in the middle of a read, after enter() has run, to show that exit() still
            // follows.
            throw std::runtime_error("cannot parse fail.probe");
        }
        // Made without a storage path; the walk fills it in, which is why the project lists
        // "ok.probe".
        auto file = std::make_shared<CacheFile>();
        file->add_item(std::make_shared<CacheItem>(0, "A sentence in English for the probe."));
        return file;
    }
    void enter() override { ++entered; }
    void exit() override { ++exited; }
};

struct Unsupported : ProbeReader {
    static constexpr const char* PROJECT_TYPE = "Unsupported";
    using ProbeReader::ProbeReader;
    // Static, so it hides the base's version instead of overriding it, and the answer belongs to
    // the type: no reader has to be built to ask.
    static bool is_environ_supported() { return false; }
};

TEST_F(ReadTest, RegistryOrderAndReaderLifetime) {
    FileReader registry;
    registry.register_reader(reader_factory<ProbeReader>());
    registry.register_reader(reader_factory<Unsupported>());
    registry.register_reader(reader_factory<TxtReader>());
    // Registering the same type again adds no second entry, and the list keeps the order of
    // registration.
    registry.register_reader(reader_factory<ProbeReader>());
    EXPECT_EQ(registry.get_support_project_types(), (std::vector<std::string>{"Probe", "Txt"}));
    // The order is part of the result: the start page offers the types in it and shows the first
    // when the stored one is unknown.
    EXPECT_EQ(file_reader.get_support_project_types(),
              (std::vector<std::string>{"AutoType", "Txt", "Epub", "Docx", "Srt", "Vtt", "Lrc",
                                        "Ass", "Ssa", "Md", "Tpp", "Trans", "Mtool", "Renpy", "Vnt",
                                        "I18next", "Po", "Paratranz"}));

    test::write_file(dir / "in" / "ok.probe", "");
    test::write_file(dir / "in" / "tmp_cache" / "x.probe", "");
    // The caller's exclusions are empty, so it is the reader's own rule that keeps
    // tmp_cache/x.probe out.
    const auto project = registry.read_files("Probe", dir / "in", "");
    EXPECT_EQ(storage_paths(*project), std::vector<std::string>{"ok.probe"});
    EXPECT_EQ(ProbeReader::entered, 1);
    EXPECT_EQ(ProbeReader::exited, 1);

    test::write_file(dir / "in" / "fail.probe", "");
    EXPECT_THROW(registry.read_files("Probe", dir / "in", ""), std::runtime_error);
    // Both counts go up by one for the failed read as well, so enter() and exit() stay paired.
    EXPECT_EQ(ProbeReader::entered, 2);
    EXPECT_EQ(ProbeReader::exited, 2);
}

// Mixed lines in a fixed order: prose in three languages, lines that are excluded, and
// Japanese with English words, which is identified twice.
std::string mixed_lines(int seed, int count) {
    // Eleven entries, a prime number, so the steps of 7 and 3 below each visit every entry before
    // repeating.
    static const char* lines[] = {
        "今日はとても良い天気ですね。散歩に行きましょう。",
        "The door is locked from the other side.",
        "这把剑看起来很古老，你确定要离开这里吗？",
        "hp_max",
        "……！？",
        "12345",
        "\\C[2]Potion\\C[0]を手に入れた！ HP recovered",
        "Save your progress before you leave?",
        "城门已经关闭，请明天再来。",
        "宝箱を開けた。ポーションを手に入れた。",
        "Bonjour, comment allez-vous aujourd'hui ?",
    };
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Two entries make up one line. With seed 0 and i = 1 they are entries 7 and 3, "Save your
        // progress before you leave?" and "hp_max". The same seed gives the same text on every
        // run.
        text += lines[(i * 7 + seed) % std::size(lines)];
        text += " ";
        text += lines[(i * 3 + seed * 5) % std::size(lines)];
        text += "\n";
    }
    return text;
}

TEST_F(ReadTest, ParallelIdentificationGivesTheSerialResults) {
    // Files large enough to be identified in several batches, on several threads.
    for (int f = 0; f < 4; ++f) {
        // The files get 300, 450, 600 and 750 lines, so they differ in length and, through the
        // seed, in content.
        test::write_file(dir / "in" / ("part" + std::to_string(f) + ".txt"),
                         mixed_lines(f, 300 + 150 * f));
    }
    const auto project = file_reader.read_files("Txt", dir / "in", "");
    ASSERT_EQ(project->file_count(), 4u);

    TxtReader serial_reader(ReaderInitParams{{dir / "in"}, {}});
    for (const auto& file : project->files()) {
        // Outside a read there is no pool: each item is identified on this thread, in order.
        const auto serial = serial_reader.read_source_file(dir / "in" / file->storage_path());
        ASSERT_TRUE(serial);
        // Reading a file directly does not sum up its languages, so that step is done by hand
        // before the two results are compared.
        compute_language_stats(*serial);
        const auto items = file->items();
        const auto serial_items = serial->items();
        // Has to be an ASSERT: the loop below indexes both lists with one counter.
        ASSERT_EQ(items.size(), serial_items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->lang_code(), serial_items[i]->lang_code())
                << file->storage_path() << " item " << i;
            EXPECT_EQ(items[i]->translation_status(), serial_items[i]->translation_status())
                << file->storage_path() << " item " << i;
        }
        EXPECT_EQ(file->language_stats(), serial->language_stats()) << file->storage_path();
        EXPECT_EQ(file->lc_language_stats(), serial->lc_language_stats()) << file->storage_path();
    }
    // The serial pass used the detector on this thread outside a read, so it is closed by hand
    // here.
    close_lang_detector();

    // The files are announced in reading order, whichever thread identifies them.
    const auto text = console.text();
    std::size_t previous = 0;
    for (const auto& file : project->files()) {
        // find() gives the first mention of a file, and the positions must not go down from one
        // file to the next. The comparison allows equality because the first message may stand at
        // position 0.
        const auto at = text.find("目标文件 -> " + file->storage_path());
        ASSERT_NE(at, std::string::npos) << file->storage_path();
        EXPECT_GE(at, previous) << file->storage_path();
        previous = at;
    }
}

TEST_F(ReadTest, IdentificationFailureOnAnotherThreadFailsTheRead) {
    // With 600 lines the file is large enough for its items to be handed to other threads, so the
    // error has to be carried back to the caller.
    test::write_file(dir / "in" / "a.txt", mixed_lines(1, 600));
    LanguageDetector::set_model_path(dir / "missing.ftz");
    try {
        file_reader.read_files("Txt", dir / "in", "");
        // Not FAIL(), which would return at once and skip the reset of the model path at the end.
        ADD_FAILURE() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.ftz"), std::string::npos) << e.what();
    }
    // The path is shared by the whole process; left as it is, it would make later tests look for
    // the missing model.
    LanguageDetector::set_model_path({});
}

TEST_F(ReadTest, SavedCacheIsLoadedFromItsFolder) {
    CacheProject project;
    project.set_project_name("saved");
    auto file = std::make_shared<CacheFile>("a.txt");
    file->add_item(std::make_shared<CacheItem>(1, "line"));
    project.add_file(file);
    test::write_file(dir / "cache" / "LiraneCacheData.json", project.to_json());
    // The cache type takes the folder holding the JSON file as its input, and the project comes
    // back with its saved name instead of one made from file names.
    const auto loaded = file_reader.read_files(FileReader::LIRANE_CACHE, dir / "cache", "");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->project_name(), "saved");

    // The cache file lies one folder further down, in "cache", and is not found from here: the
    // search does not go into sub-folders. The result is null together with a console message.
    EXPECT_EQ(file_reader.read_cache_files(dir.path()), nullptr);
    EXPECT_NE(console.text().find("No 'CacheData' JSON files found"), std::string::npos);
}

} // namespace
