/*
 * Sends sample subtitle and lyric files through the built-in readers and writers, from folder to
 * folder. Every entry of FILES is read with the automatic type and must come back unchanged
 * without a translation; with one, the output is read again and compared item by item. The
 * fixture's read() and written() share a folder per sample, with "in" and "out" below it, so
 * read() has to come first. The last test covers SubRip files that hold no cues at all.
 */
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileOutputer/OutputSettings.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"

#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "Formats";

// The expected result of reading one sample. last_text is null where the file has a single item,
// as first_text already covers it.
struct SubtitleFile {
    const char* path; // under tests/data/Formats
    const char* type; // what the automatic type must recognise it as
    std::size_t items;
    const char* first_text;
    const char* last_text;
};

const SubtitleFile FILES[] = {
    {"Srt/vim-subtitles-example.srt", "Srt", 8,
     "This is an example subtitle file\nof the popular Subrip (srt) format",
     "Have fun Subtitling!"},
    {"Srt/subtitles-parser-crlf.srt", "Srt", 2, "Subtitle 1.1\nSubtitle 1.2",
     "Subtitle 2.1\nSubtitle 2.2"},
    {"Srt/srt-to-vtt-latin1.srt", "Srt", 3, "<i>Todo está bien, hijo.</i>",
     "<i>Estoy aquí contigo.</i>"},
    {"Srt/subsrt-sample.srt", "Srt", 5,
     ">> ALICE: Hi, my name is Alice Miller and this is John Brown",
     "Okay, so we have all the ingredients laid out here"},
    {"Srt/own-bom-crlf-tags.srt", "Srt", 6, "<i>Where were you last night?</i>",
     "<b>Last</b> one."},
    {"Srt/own-gb2312.srt", "Srt", 8, "你昨天晚上去哪里了？", "请把门关上，天气越来越冷了。"},
    {"Vtt/subsrt-sample.vtt", "Vtt", 5,
     "— Hi, my name is Alice Miller and this is John Brown.\n— And we're the owners of Miller "
     "Bakery.",
     "Okay, so we have all the ingredients laid out here"},
    {"Vtt/own-settings-karaoke.vtt", "Vtt", 5, "<v Roger Bingham>We are in New York City",
     "The last cue."},
    {"Lrc/subsrt-sample.lrc", "Lrc", 6, "Line 1 lyrics", "Line 6 lyrics"},
    {"Lrc/own-tags-repeats.lrc", "Lrc", 4, "The bells ring out across the bay",
     "Evening, evening bells"},
    {"Ass/aegisub-raytracer-test1.ass", "Ass", 5, "light 2 2 2  100 0 0",
     "tri 0 0 1  1 0 1  0 1 1  1 1 1"},
    {"Ass/subsrt-sample.ass", "Ass", 1,
     "Like an Angel with pity on nobody\nThe second line in subtitle", nullptr},
    {"Ass/own-overrides-sections.ass", "Ass", 4, "The boats are late tonight.\nThe sea is rough.",
     "Last line"},
    {"Ass/subsrt-sample.ssa", "Ssa", 1, "Like an angel with pity on nobody", nullptr},
};

// The extras that say where and when an item appears; a translation must leave them alone.
Json placement_of(const CacheItem& item) {
    Json placement = item.extra();
    placement.erase("layout");
    placement.erase("raw_text");
    return placement;
}

struct TimedTextRoundTrip : ::testing::Test {
    // Each file is read from a folder of its own with the automatic type, as a user's mixed
    // folder would be.
    CacheProjectPtr read(const fs::path& folder, const fs::path& file) const {
        fs::create_directories(folder / "in");
        fs::copy_file(file, folder / "in" / file.filename());
        return reader.read_files("AutoType", folder / "in", "");
    }
    // Expects `project` to come from read() with the same folder and file. The output name gets a
    // suffix before the extension, for example "subsrt-sample_translated.vtt".
    std::string written(const CacheProject& project, const fs::path& folder,
                        const fs::path& file) const {
        OutputSettings settings;
        // The samples are compared with their own bytes, so the output has to stay in the encoding
        // the file was read in.
        settings.keep_original_encoding = true;
        outputer.output_translated_content(project, folder / "out", folder / "in", settings);
        return read_text_file(folder / "out" /
                              (file.stem().string() + "_translated" + file.extension().string()));
    }

    // A new fixture object is made for each test, so the folders of one test never meet those of
    // another.
    test::TempDir dir;
    test::ConsoleCapture console;
    FileReader reader{builtin_readers()};
    FileOutputer outputer{builtin_writers()};
};

TEST_F(TimedTextRoundTrip, UntranslatedFilesComeBackByteForByte) {
    for (const auto& expected : FILES) {
        SCOPED_TRACE(expected.path);
        const fs::path file = DATA / expected.path;
        const auto project = read(dir / file.filename(), file);
        ASSERT_NE(project, nullptr);
        const auto files = project->files();
        // Guards front() and shows that the folder's one file was recognised.
        ASSERT_EQ(files.size(), 1U);
        const auto& read_file = files.front();
        EXPECT_EQ(read_file->file_project_type(), expected.type);
        const auto items = read_file->items();
        ASSERT_EQ(items.size(), expected.items);
        EXPECT_EQ(items.front()->source_text(), expected.first_text);
        if (expected.last_text != nullptr) {
            EXPECT_EQ(items.back()->source_text(), expected.last_text);
        }
        // Comes after the checks on the items, so a reading error is reported before its effect on
        // the output.
        EXPECT_EQ(written(*project, dir / file.filename(), file), read_text_file(file));
    }
}

TEST_F(TimedTextRoundTrip, ATranslationReplacesTheTextsAndNothingElse) {
    for (const auto& expected : FILES) {
        SCOPED_TRACE(expected.path);
        const fs::path file = DATA / expected.path;
        const auto project = read(dir / file.filename(), file);
        ASSERT_NE(project, nullptr);
        const auto source_items = project->files().front()->items();
        int n = 0;
        for (const auto& item : source_items) {
            // Two lines where the source has one, one where it has two: line counts change.
            const bool two_lines = item->source_text().find('\n') == std::string::npos;
            // The running number makes the translations distinct, so swapped or repeated items
            // would show. A one-line source gets "译文1\n第二行", a two-line source just "译文2".
            item->set_translated_text("译文" + std::to_string(++n) + (two_lines ? "\n第二行" : ""));
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        // The result goes to a separate folder under its first name, without "_translated", so
        // that the second reading sees one file with the same name as before.
        const fs::path again = dir / (file.filename().string() + "-again");
        fs::create_directories(again);
        write_file_atomically(again / file.filename(),
                              written(*project, dir / file.filename(), file));
        const auto reread = reader.read_files("AutoType", again, "");
        ASSERT_NE(reread, nullptr);
        const auto items = reread->files().front()->items();
        // A translation with more or fewer lines must not split or merge items; the equal sizes
        // also make the shared index below valid.
        ASSERT_EQ(items.size(), source_items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string translation = source_items[i]->translated_text();
            // Lyric lines hold one line; the others keep the translation's lines.
            const std::string expected_text =
                std::string(expected.type) == "Lrc"
                    ? translation.substr(0, translation.find('\n')) +
                          (translation.find('\n') == std::string::npos ? "" : " 第二行")
                    : translation;
            EXPECT_EQ(items[i]->source_text(), expected_text);
            EXPECT_EQ(placement_of(*items[i]), placement_of(*source_items[i]));
        }
    }
}

} // namespace

TEST_F(TimedTextRoundTrip, ASubRipFileWithoutCuesIsNamedAndNothingIsWrittenForIt) {
    // The first four have no time line, even "numbers.srt" with its bare cue numbers. The fifth
    // shows that they do not keep a proper file beside them from being read.
    const std::pair<const char*, const char*> files[] = {
        {"empty.srt", ""},
        {"blank.srt", "\n  \n\n"},
        {"notes.srt", "Subtitles by the harbour club\nno timing here\n"},
        {"numbers.srt", "1\n\n2\n"},
        {"kept.srt", "1\n00:00:01,000 --> 00:00:02,000\nThe only cue\n"},
    };
    fs::create_directories(dir / "in");
    for (const auto& [name, text] : files) {
        write_file_atomically(dir / "in" / name, text);
    }
    // The type is given outright, so the files without cues reach the SubRip reader instead of
    // depending on recognition.
    const auto project = reader.read_files("Srt", dir / "in", "");
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->files().size(), 1U);
    EXPECT_EQ(project->files().front()->storage_path(), "kept.srt");
    outputer.output_translated_content(*project, dir / "out", dir / "in", OutputSettings{});
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        const bool kept = std::string(name) == "kept.srt";
        EXPECT_EQ(fs::exists(dir / "out" / (fs::path(name).stem().string() + "_translated.srt")),
                  kept);
        // Both sides are booleans: the message must be absent for "kept.srt" and present, with the
        // file's full path, for the others.
        EXPECT_EQ(console.text().find((dir / "in" / name).string() + "：文件中没有字幕") ==
                      std::string::npos,
                  kept)
            << console.text();
    }
}
