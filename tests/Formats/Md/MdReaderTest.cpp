/*
 * Tests which lines of a Markdown document count as prose, then reads and writes real documents to
 * see that the other lines survive translation. The scan is tested on small marked documents. The
 * round trip copies each document into a temporary folder, reads it as a project, writes it back
 * untranslated, then marks the translatable items and writes again. A second, simpler scan decides
 * which lines must not have changed, so a mistake in the reader's own scan cannot hide itself.
 */
#include "ModuleFolders/FileOutputer/FileOutputer.h"
#include "ModuleFolders/FileReader/FileReader.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"
#include "ModuleFolders/Formats/Md/MarkdownRegions.h"
#include "ModuleFolders/Formats/Txt/TxtReader.h"

#include "Base/Regex.h"
#include "Base/TextFile.h"

#include "ConsoleCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace lirane;
namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(LIRANE_TEST_DATA_DIR) / "Formats" / "Md";

// Each document line starts with "N " when it is not prose, "P " when it is; the marks are
// cut off before the scan.
struct RegionCase {
    const char* name;
    std::vector<std::string> marked_lines;
};

TEST(MarkdownRegions, CodeFrontMatterLinkDefinitionsAndCommentsAreNotProse) {
    const RegionCase cases[] = {
        {"yaml front matter",
         {"N ---", "N title: Guide", "N ...", "P # Guide", "P ---", "P Text after a break."}},
        {"toml front matter", {"N +++", "N title = \"Guide\"", "N +++", "P Body."}},
        {"an unclosed --- is a thematic break", {"P ---", "P Text."}},
        {"backtick fence with info and blank-only line",
         {"P Run:", "N ```sh", "N make", "N    ", "N make install", "N ```", "P Done."}},
        {"tilde fence holding a backtick fence", {"N ~~~", "N ```", "N ~~~~", "P After."}},
        {"closing fence must be as long", {"N ````", "N ```", "N ````", "P After."}},
        {"indented fence in a list item", {"P - Step:", "N     ```", "N     cmd", "N     ```"}},
        {"backticks in a backtick info string is inline code", {"P ```a``` b"}},
        {"an unclosed fence runs to the end", {"P Intro.", "N ```", "N code", "N more"}},
        {"link reference definitions",
         {"N [id]: https://example.org \"Title\"", "N   [Two words]: /path",
          "P [^1]: A footnote is prose.", "P [text] and [link]: prose that only looks like one.",
          "N [next line]:", "N   https://example.org/next", "P [empty]:", ""}},
        {"html comments",
         {"N <!-- one line -->", "P Prose <!-- inline --> stays.", "N <!--", "N hidden", "N -->",
          "P Visible."}},
    };
    for (const auto& [name, marked] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> texts;
        std::vector<bool> expected;
        for (const auto& line : marked) {
            // A blank document line has no mark to cut off, and substr(2) would throw on it. It is
            // expected as false, the same value as prose.
            if (line.empty()) {
                texts.emplace_back();
                expected.push_back(false);
                continue;
            }
            // True means not prose, as in the result of non_prose_lines.
            expected.push_back(line[0] == 'N');
            texts.push_back(line.substr(2));
        }
        // The views are made after texts is complete, because a growing vector moves its strings
        // and would leave earlier views dangling.
        const std::vector<std::string_view> lines(texts.begin(), texts.end());
        EXPECT_EQ(non_prose_lines(lines), expected);
    }
}

struct MarkdownRoundTrip : ::testing::Test {
    // Each document is read from a folder of its own, so a project holds that one file.
    CacheProjectPtr read(const fs::path& file) {
        // The folder is named after the file's stem and copy_file does not overwrite, so a test
        // can read a given document once. The source has to stay in "in", since written() passes
        // that folder to the outputer.
        const fs::path in = dir / file.stem() / "in";
        fs::create_directories(in);
        fs::copy_file(file, in / file.filename());
        return reader.read_files("Md", in, "");
    }
    std::string written(const CacheProject& project, const fs::path& file) {
        const fs::path folder = dir / file.stem();
        outputer.output_translated_content(project, folder / "out", folder / "in",
                                           OutputSettings{});
        return read_text_file(folder / "out" / (file.stem().string() + "_translated.md"));
    }

    test::TempDir dir;
    test::ConsoleCapture console;
    FileReader reader{builtin_readers()};
    FileOutputer outputer{builtin_writers()};
};

// The lines a reader of Markdown must never hand to a model, found here independently of the
// reader: the lines of fenced blocks, the front matter, and link reference definitions.
std::vector<bool> protected_lines(const std::vector<std::string>& lines) {
    // Either kind of fence counts, at any indentation and with anything after it.
    static const Regex fence(R"(^\s*(```|~~~))");
    // A caret right after the bracket is ruled out, so the footnote "[^1]:" does not count as a
    // link definition while "[id]:" does.
    static const Regex definition(R"(^ {0,3}\[[^\]^][^\]]*\]:)");
    std::vector<bool> kept(lines.size());
    bool in_fence = false;
    bool in_front_matter = !lines.empty() && lines[0] == "---";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool fence_line = fence.search(lines[i]);
        // Set before the states change below, so closing lines are kept too: for "---", "title:
        // x", "---", "Text" the result is true, true, true, false.
        kept[i] = in_fence || in_front_matter || fence_line || definition.search(lines[i]);
        // Without i > 0 the opening "---" would close the front matter at once.
        if (in_front_matter && i > 0 && lines[i] == "---") {
            in_front_matter = false;
        }
        if (fence_line) {
            in_fence = !in_fence;
        }
    }
    return kept;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (const auto line : TxtReader::split_lines(text)) {
        // Each line becomes a string of its own, so the result outlives a temporary argument such
        // as the text returned by written().
        lines.emplace_back(line);
    }
    return lines;
}

TEST_F(MarkdownRoundTrip, RealDocumentsKeepTheirCodeAndLinksAndTranslateTheirProse) {
    for (const char* name : {"systemd-distro-porting.md", "pip-authentication.md",
                             "pip-https-certificates.md", "zstd-readme.md"}) {
        SCOPED_TRACE(name);
        const fs::path file = DATA / name;
        const std::string source = read_text_file(file);
        const auto project = read(file);
        ASSERT_TRUE(project);
        ASSERT_EQ(project->files().size(), 1u);

        // Untranslated, the document comes back byte for byte.
        EXPECT_EQ(written(*project, file), source);

        // Translated, every item that is sent changes and nothing else does.
        for (const auto& item : project->files().front()->items()) {
            if (item->translation_status() != TranslationStatus::EXCLUDED) {
                // The added marks make each translated text differ from its source, so a plain
                // comparison of lines shows where a translation arrived.
                item->set_translated_text("«" + item->source_text() + "»");
            }
        }
        const auto before = lines_of(source);
        const auto after = lines_of(written(*project, file));
        // The loop below compares lines by index, which means nothing once a line has been added
        // or lost.
        ASSERT_EQ(after.size(), before.size());
        const auto kept = protected_lines(before);
        std::size_t translated = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (kept[i]) {
                EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
            } else if (after[i] != before[i]) {
                ++translated;
            }
        }
        // A reader that sent nothing to translation would pass the loop above, so a minimum of
        // changed lines is required.
        EXPECT_GT(translated, 10u);
    }
}

} // namespace
